#include "frontend/pages/page_template.h"

#include <algorithm>

#include "frontend/pages/node_widgets.h"
#include "frontend/pages/page_manager.h"

namespace {

struct OwnedPage {
    PageNode** pointer;
    std::unique_ptr<PageNode> tree;
};

std::vector<OwnedPage> gPages;
std::vector<std::unique_ptr<PageNode>> gFreedNodes;

struct ValueKind {
    ItemClass itemClass = ItemClass::None;
    DataFormat format = DataFormat::None;
};

ValueKind UsualValueKind(ModelCode code, WidgetKind kind) {
    if (IsNumberField(code)) return {ItemClass::Signed16, DataFormat::NumberBox};
    switch (code) {
        case ModelCode::List:
        case ModelCode::CancelList:
        case ModelCode::Selector:
        case ModelCode::SelectionList: return {ItemClass::OneOf, DataFormat::OptionList};
        case ModelCode::PanelOrder:
        case ModelCode::BootOrderList:
        case ModelCode::BootOrderWindow: return {ItemClass::OneOf};
        case ModelCode::Switch:
        case ModelCode::HoverSwitch: return {ItemClass::CheckBox};
        case ModelCode::ProgressBar: return {ItemClass::Signed64, DataFormat::Progress};
        case ModelCode::DialogEditBox:
        case ModelCode::PppoeAccount: return {ItemClass::Text, DataFormat::Plain};
        case ModelCode::PasswordField:
        case ModelCode::PppoePassword: return {ItemClass::Password, DataFormat::Plain};
        case ModelCode::StaticText:
        case ModelCode::ControlItem: return {ItemClass::Text};
        case ModelCode::Marker: return {};
        default:
            return {kind == WidgetKind::TextItem || kind == WidgetKind::Button ? ItemClass::Text : ItemClass::None};
    }
}

// Items whose events the event handler answers itself.
bool ReportsWithoutHandler(ModelCode code) { return code >= ModelCode::PanelOrder; }

ModelCode ModelOf(const PageTemplateRow& row) {
    if (row.model != ModelCode::None) return row.model;
    if (row.handler) return ModelCode::Button;
    return row.text != Str{} ? ModelCode::StaticText : ModelCode::None;
}

std::unique_ptr<PageNode> MakeNode(const PageTemplateRow& row) {
    auto node = std::make_unique<PageNode>();
    node->id = row.id;
    node->kind = row.kind;
    node->style = row.style;
    node->model.code = ModelOf(row);
    node->model.payload = {.textId = row.text, .handler = row.handler, .number = row.number};
    node->selectable = row.handler || ReportsWithoutHandler(node->model.code);
    const ValueKind usual = UsualValueKind(node->model.code, row.kind);
    node->itemClass = row.itemClass != ItemClass::None ? row.itemClass : usual.itemClass;
    node->format = row.format != DataFormat::None ? row.format : usual.format;
    return node;
}

std::unique_ptr<PageNode> MakeTree(PageTemplate rows) {
    auto root = MakeNode(rows.front());
    for (const PageTemplateRow& row : rows.subspan(1)) {
        if (PageNode* parent = FindNodeById(root.get(), row.parent)) AppendNode(*parent, row);
    }
    return root;
}

void Retire(std::unique_ptr<PageNode> tree) {
    ReleaseNodeWidgets(*tree);
    ForgetNodes(*tree);
    gFreedNodes.push_back(std::move(tree));
}

}  // namespace

void BuildPage(PageNode*& page, PageTemplate rows, const StyleTable& styles) {
    FreeNodeTree(page);
    page = gPages.emplace_back(&page, MakeTree(rows)).tree.get();
    page->selectable = true;
    ApplyStyleTable(*page, styles);
}

PageNode& AppendNode(PageNode& parent, const PageTemplateRow& row) { return AppendChildNode(parent, MakeNode(row)); }

PageNode& AppendNodes(PageNode& parent, PageTemplate rows) { return AppendChildNode(parent, MakeTree(rows)); }

std::vector<PageTemplateRow> DeleteTemplateRows(PageTemplate rows, NodeId id) {
    // A row whose parent is gone finds no place in the tree.
    std::vector<PageTemplateRow> kept(rows.begin(), rows.end());
    std::erase_if(kept, [&](const PageTemplateRow& row) { return row.id == id; });
    return kept;
}

void FreeNodeTree(PageNode*& page) {
    const auto owned = std::ranges::find(gPages, page, [](const OwnedPage& entry) { return entry.tree.get(); });
    page = nullptr;
    if (owned == gPages.end()) return;
    *owned->pointer = nullptr;
    std::unique_ptr<PageNode> tree = std::move(owned->tree);
    gPages.erase(owned);
    Retire(std::move(tree));
}

void FreeNode(PageNode& child) {
    if (child.parent) Retire(RemoveChildNode(*child.parent, child));
}

void FreeChildNodes(PageNode& parent) {
    while (!parent.children.empty()) FreeNode(*parent.children.back());
}

void CollectFreedNodes() { gFreedNodes.clear(); }

bool IsPageView(const CView& view) {
    return std::ranges::any_of(gPages, [&](const OwnedPage& page) { return page.tree->View() == &view; });
}

void FreeAllPages() {
    while (!gPages.empty()) {
        PageNode* last = gPages.back().tree.get();
        FreeNodeTree(last);
    }
    CollectFreedNodes();
}
