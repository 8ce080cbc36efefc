// Builds page trees from tables, and ends their lives.
#pragma once

#include <span>

#include "frontend/pages/page_node.h"

// One node of a page. The first row of a table is the root, and a parent comes before its children. Rows that nothing
// refers to need no id.
struct PageTemplateRow {
    NodeId id = {};
    NodeId parent = {};
    WidgetKind kind = WidgetKind::None;
    NodeId style = {};
    Str text = {};
    NodeHandler handler = {};               // Makes the node selectable, as being the root does.
    ModelCode model = ModelCode::None;      // None becomes Button with a handler, or else StaticText with a text.
    ItemClass itemClass = ItemClass::None;  // None becomes what the model shows: Text for labels and buttons, ...
    DataFormat format = DataFormat::None;   // None becomes what the model needs: OptionList for lists, ...
    uint32_t number = 0;                    // See NodePayload::number.
};

// For pages on which no two parts that have children share a look, so that a part's class can serve as its id.
constexpr PageTemplateRow Part(NodeId parent, WidgetKind kind, NodeId style, Str text = {}, NodeHandler handler = {},
                               ModelCode model = ModelCode::None) {
    return {
        .id = style, .parent = parent, .kind = kind, .style = style, .text = text, .handler = handler, .model = model};
}

using PageTemplate = std::span<const PageTemplateRow>;

// Builds and styles a page, and points `page` at it. What `page` held before is freed. The session owns the tree and
// clears the pointer when it ends, so a pointer that does not live that long must be given to FreeNodeTree.
void BuildPage(PageNode*& page, PageTemplate rows, const StyleTable& styles);

// Adds one node at run time; the row's parent is not read. Apply a style table afterwards.
PageNode& AppendNode(PageNode& parent, const PageTemplateRow& row);

// Adds a whole table below a node, and returns the node of its first row.
PageNode& AppendNodes(PageNode& parent, PageTemplate rows);

// The rows without those of one id, and without what hangs below them.
std::vector<PageTemplateRow> DeleteTemplateRows(PageTemplate rows, NodeId id);

// These take nodes and their widgets off the screen at once, but free them only between passes of the main loop. A
// handler may therefore free the page that is calling it.
void FreeNodeTree(PageNode*& page);
void FreeNode(PageNode& child);
void FreeChildNodes(PageNode& parent);

void CollectFreedNodes();
void FreeAllPages();

// Whether the view is the root view of a page that a template built.
bool IsPageView(const CView& view);
