#include "frontend/pages/page_node.h"

#include <algorithm>

#include "gui/widgets/widget.h"

namespace {

template <typename Test>
PageNode* FindNode(PageNode* tree, const Test& test) {
    if (!tree || test(*tree)) return tree;
    for (const auto& child : tree->children) {
        if (PageNode* found = FindNode(child.get(), test)) return found;
    }
    return nullptr;
}

}  // namespace

void NodeHandler::operator()(WidgetBinding& binding, NodeEvent event) const {
    if (withEvent_) return withEvent_(binding, event);
    if (withBinding_) return withBinding_(binding);
    if (plain_) plain_();
}

CView* PageNode::View() const { return widget ? widget->GetView() : bareView.Get(); }

PageNode* FindNodeByModel(const WidgetBinding* model, PageNode* tree) {
    return FindNode(tree, [&](const PageNode& node) { return &node.model == model; });
}

PageNode* FindNodeByClass(PageNode* tree, NodeId style) {
    return FindNode(tree, [&](const PageNode& node) { return &node != tree && node.style == style; });
}

PageNode* FindNodeById(PageNode* tree, NodeId id) {
    return FindNode(tree, [&](const PageNode& node) { return node.id == id; });
}

PageNode* FindNodeByCode(PageNode* tree, ModelCode code) {
    return FindNode(tree, [&](const PageNode& node) { return node.model.code == code; });
}

PageNode& AppendChildNode(PageNode& parent, std::unique_ptr<PageNode> child) {
    child->parent = &parent;
    return *parent.children.emplace_back(std::move(child));
}

std::unique_ptr<PageNode> RemoveChildNode(PageNode& parent, PageNode& child) {
    const auto place = std::ranges::find(parent.children, &child, &std::unique_ptr<PageNode>::get);
    if (place == parent.children.end()) return nullptr;
    std::unique_ptr<PageNode> removed = std::move(*place);
    parent.children.erase(place);
    removed->parent = nullptr;
    return removed;
}

void ApplyStyleTable(PageNode& tree, const StyleTable& table) {
    // A page repeats a few classes over many rows: each class's list is built once for the walk.
    std::vector<std::pair<uint32_t, std::shared_ptr<const AttributeList>>> built;
    ForEachNode(tree, [&](PageNode& node) {
        node.RaiseDirty(DirtyLevel::Content);
        if (!node.style) return;
        const uint32_t styleClass = node.style.Value();
        auto list = std::ranges::find(built, styleClass, &decltype(built)::value_type::first);
        if (list == built.end()) {
            std::optional<AttributeList> attributes = table.BuildAttributeList(styleClass);
            list = built.emplace(built.end(), styleClass,
                                 attributes ? std::make_shared<const AttributeList>(std::move(*attributes)) : nullptr);
        }
        if (list->second) node.attributes = list->second;
    });
}
