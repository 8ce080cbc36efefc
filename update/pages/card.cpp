#include "update/pages/card.h"

#include "frontend/pages/node_widgets.h"
#include "frontend/pages/page_manager.h"
#include "frontend/tools/boot_menu.h"
#include "gui/framework/view.h"

namespace {

using enum WidgetKind;
using enum CardStyle;

PageNode* gCard;
std::span<const Tile> gTiles;
const Tile* gMarkedTile;

void MarkTile(const Tile& tile) {
    gMarkedTile = &tile;
    if (PageNode* earlier = FindNodeById(gCard, Mark)) FreeNode(*earlier);
    PageNode& mark = AppendNode(*gCard, CardRow(StateImage, Mark));
    ApplyStyleTable(mark, CardStyles());
    CreateNodeWidgets(mark);
    const CView& button = *CardNode(tile.style).View();
    mark.View()->SetY(button.GetY() + (button.GetHeight() - mark.View()->GetHeight()) / 2);
}

void TakeMarkedTile() {
    if (gMarkedTile) gMarkedTile->take();
}

void OnTile(WidgetBinding& button) {
    const Tile& tile = gTiles[button.payload.number];
    &tile == gMarkedTile ? TakeMarkedTile() : MarkTile(tile);
}

}  // namespace

void BuildCard(Str title, Str prompt, PageTemplate rows) {
    std::vector<PageTemplateRow> page{
        {.id = Root, .kind = ScrollPage, .style = Root, .model = ModelCode::Popup},
        CardRow(StateImage, Backdrop),
        CardRow(TextItem, Title, title),
        CardRow(TextItem, Prompt, prompt),
    };
    page[2].model = page[3].model = ModelCode::StaticText;
    page.insert(page.end(), rows.begin(), rows.end());
    BuildPage(gCard, page, CardStyles());
    // A field reports only when it is selectable, and these have no handler to make them so.
    ForEachNode(*gCard, [](PageNode& node) { node.selectable |= node.kind == EditBox; });
    gMarkedTile = nullptr;
}

PageNode& CardNode(CardStyle id) { return *FindNodeById(gCard, id); }

void ShowCard(CardStyle focus) { ShowPage(gCard, &CardNode(focus).model); }

void ShowChoice(Str title, Str prompt, std::span<const Tile> tiles, bool canCancel) {
    std::vector<PageTemplateRow> rows;
    for (const Tile& tile : tiles) {
        const auto index = static_cast<uint32_t>(rows.size());
        rows.emplace_back(CardRow(Button, tile.style, tile.text, OnTile)).number = index;
    }
    rows.push_back(CardRow(Button, canCancel ? LeftButton : RightButton, Str::UpdaterNext, TakeMarkedTile));
    if (canCancel) rows.push_back(CardRow(Button, RightButton, Str::UpdaterCancel, ClosePopupPage));
    BuildCard(title, prompt, rows);
    gTiles = tiles;
    ShowCard(tiles.front().style);
}
