/*
 * Builds the front page and keeps the order of its tiles. BuildFrontPage reads the stored order
 * into gPanelOrder, builds the fixed frame and then adds the tiles in that order;
 * SaveFrontPageLayout writes gPanelOrder back. A stored order that fails the check is replaced by
 * the default one, so the page has all its tiles either way.
 */
#include "frontend/front_page/front_page.h"

#include <algorithm>

#include "frontend/bridge/edited_values.h"
#include "frontend/front_page/boot_panels.h"
#include "frontend/front_page/front_page_style.h"
#include "frontend/pages/page_manager.h"
#include "frontend/pages/page_template.h"
#include "frontend/session/launch.h"
#include "frontend/session/session.h"
#include "uefi/base/variable.h"

PageNode* gFrontPage = nullptr;

namespace {

using Style = FrontStyle;

constexpr VariableId kStoredLayout{u"FPLayoutOrder", "4DB88A62-6721-47A0-9082-280B00323594"_guid};

// Handlers in the templates take no arguments, so these wrap the calls that need one.
void LaunchShell() { LaunchShellFromSetup(u"shell.efi"); }
void ShowBootPriorityPanel() { ShowPage(gBootPriorityPanel); }
void ShowBbsMenuPanel() { ShowPage(gBbsMenuPanel); }

constexpr PageTemplateRow kFrame[] = {
    {.id = Style::Root, .kind = WidgetKind::Page, .style = Style::Root},
    {.parent = Style::Root, .kind = WidgetKind::StateImage, .style = Style::Background},
    {.parent = Style::Root, .kind = WidgetKind::StateImage, .style = Style::Logo},
    {.id = Style::Tiles,
     .parent = Style::Root,
     .kind = WidgetKind::ScrollList,
     .style = Style::Tiles,
     .handler = +[] {},
     .model = ModelCode::PanelOrder},
    {.parent = Style::Root, .kind = WidgetKind::TextItem, .style = Style::FooterLine, .text = Str::FrontPageHint},
    {.parent = Style::Root, .kind = WidgetKind::TextItem, .style = Style::Title, .text = Str::FrontPageTitle},
};

// A row's position is its meaning in the stored layout: number 5 is the first row and 9 the last.
// Moving rows would make stored layouts show other tiles.
constexpr PageTemplateRow kTiles[] = {
    {.kind = WidgetKind::Button, .style = Style::AdvancedTile, .text = Str::AdvancedTile, .handler = StartSetupSession},
    {.kind = WidgetKind::Button, .style = Style::ContinueTile, .text = Str::ContinueTile, .handler = QuitSession},
    {.kind = WidgetKind::Button, .style = Style::ShellTile, .text = Str::ShellTile, .handler = LaunchShell},
    {.kind = WidgetKind::Button,
     .style = Style::BootPriorityTile,
     .text = Str::BootOrderHeading,
     .handler = ShowBootPriorityPanel},
    {.kind = WidgetKind::Button, .style = Style::BootMenuTile, .text = Str::BbsMenuTitle, .handler = ShowBbsMenuPanel},
};

// The numbers by which the stored layout names the tiles.
constexpr uint16_t kTileNumbers[] = {5, 6, 7, 8, 9};
// Checks only the count. The numbers must also be consecutive, because BuildFrontPage finds a row
// by subtracting the first one.
static_assert(std::size(kTileNumbers) == std::size(kTiles));

// An operating system can write the variable, so it counts only when it names each tile once.
ItemOrder ReadPanelOrder() {
    const Bytes stored = ReadVariable(kStoredLayout).value_or(Bytes{});
    ItemOrder order = ElementsOf<uint16_t>(stored);
    // Five 16-bit numbers make 10 bytes. 9, 5, 6, 7, 8 is accepted; 5, 5, 6, 7, 8 repeats a tile
    // and gives the default order.
    if (stored.size() == sizeof kTileNumbers && std::ranges::is_permutation(order, kTileNumbers)) return order;
    return {std::begin(kTileNumbers), std::end(kTileNumbers)};
}

}  // namespace

void BuildFrontPage() {
    gPanelOrder = ReadPanelOrder();
    BuildPage(gFrontPage, kFrame, FrontPageStyles());
    PageNode& tiles = *FindNodeById(gFrontPage, Style::Tiles);
    // The check in ReadPanelOrder keeps this index in range: 9 - 5 is 4, the last row.
    for (const uint16_t number : gPanelOrder) AppendNode(tiles, kTiles[number - kTileNumbers[0]]);
    ApplyStyleTable(tiles, FrontPageStyles());
}

EFI_STATUS SaveFrontPageLayout() {
    // With no order there is nothing to store; in UEFI, setting a variable with no data deletes
    // it.
    if (gPanelOrder.empty()) return EFI_SUCCESS;
    return WriteVariable(kStoredLayout, kStoredVariable, BytesOfElements(gPanelOrder));
}
