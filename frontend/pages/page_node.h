// A page is a tree of nodes. A node says which widget shows it, how that looks, and what it stands for.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "frontend/pages/model_code.h"
#include "gui/framework/style.h"
#include "gui/framework/view.h"
#include "gui/widgets/widget_factory.h"

struct SharedOptions;
#include "gui/widgets/widget_types.h"
#include "resources/string_ids.h"
#include "uefi/types.h"

struct ControlRecord;
struct PageNode;
struct PageRecord;

// The id of a template row or of a style class. Each page numbers its own with an enum.
class NodeId {
public:
    constexpr NodeId() = default;
    template <typename Enum>
    requires std::is_enum_v<Enum>
    constexpr NodeId(Enum id) : value_(static_cast<uint32_t>(id)) {}

    constexpr explicit operator bool() const { return value_ != kNone; }
    constexpr bool operator==(const NodeId&) const = default;
    constexpr uint32_t Value() const { return value_; }

private:
    static constexpr uint32_t kNone = UINT32_MAX;
    uint32_t value_ = kNone;
};

// Why a handler is called. ModelCode lists which of these each kind of item gets.
enum class NodeAction : uint8_t {
    Activated,
    Cancelled,
    FillList,  // Set NodePayload::list.
    Tick,
    Typed,
    Key,  // A key that no widget took; it is the event loop's last key.
    FocusGained,
    FocusLost,
    PointerEntered,
    PointerLeft,
};

struct NodeEvent {
    NodeAction action = NodeAction::Activated;
    uint32_t value = 0;  // With Activated: the chosen row of a list, or the number that the widget sent.
};

// A node's callback: a plain function that takes only as much as it needs.
class NodeHandler {
public:
    constexpr NodeHandler() = default;
    constexpr NodeHandler(void (*function)()) : plain_(function) {}
    constexpr NodeHandler(void (*function)(WidgetBinding&)) : withBinding_(function) {}
    constexpr NodeHandler(void (*function)(WidgetBinding&, NodeEvent)) : withEvent_(function) {}

    constexpr explicit operator bool() const { return plain_ || withBinding_ || withEvent_; }
    void operator()(WidgetBinding& binding, NodeEvent event = {}) const;

private:
    void (*plain_)() = nullptr;
    void (*withBinding_)(WidgetBinding&) = nullptr;
    void (*withEvent_)(WidgetBinding&, NodeEvent) = nullptr;
};

// The entries of a list box or combo box: texts, or ids of our own strings, which follow the language.
struct ListSource {
    std::vector<std::u16string> texts = {};
    std::vector<Str> textIds = {};
    Str titleId = {};  // A combo box shows it in place of the chosen entry.
    uint16_t selected = 0;
    std::span<const ListColumn> columns = {};  // Where a list box draws the fields of each text; a lasting table.
};

// The engine page behind a tab button.
struct TabTarget {
    uint16_t formId = 0;
    EFI_GUID formSet = {};
    uint16_t pageToOpen = 0;  // Follows the last sub-page opened under the tab.
};

// What a front-end item shows and does.
struct NodePayload {
    Str textId = {};
    std::optional<std::u16string> text = {};  // Shown in place of textId.
    NodeHandler handler = {};
    uint32_t number = 0;  // See ModelCode; otherwise the page's own to use.
    ListSource list = {};
    TabTarget tab = {};
};

// What the prompt of a list element's row shows in place of the control's own prompt, while the row has no prompt node.
struct HeldPrompt {
    Str textId = {};
    std::optional<std::u16string> text = {};
    uint32_t number = 0;
};

enum class ModelOrigin : uint8_t { FrontEnd, Engine };

// A node's model: what its widget hands back with every event.
struct WidgetBinding {
    ModelOrigin origin = ModelOrigin::FrontEnd;
    ModelCode code = ModelCode::None;
    NodePayload payload = {};

    ControlRecord* control = nullptr;
    PageRecord* page = nullptr;
    uint16_t pageNumber = 0;
    uint16_t formId = 0;
    uint16_t focusedKey = 0;  // Of an engine page: the control whose row had the focus last.
    uint16_t focusedSubKey = 0;
    std::shared_ptr<const SharedOptions> options = {};  // Of a one-of: those on offer, perhaps shared by other rows.

    VisualState state = VisualState::Normal;
    WidgetValue shown = {};        // Kept to tell whether a refresh changed anything.
    uint8_t refreshCountdown = 0;  // Page ticks until the control is read again; 0 for never.
    uint8_t refreshInterval = 0;   // The countdown's reload value; 0 takes it from the control.

    PageNode* node = nullptr;  // The owner.
};

// What the next RefreshNodeTree does to a node. Each level includes the ones before it.
enum class DirtyLevel : uint8_t { None = 0, State = 1, Texts = 2, Content = 4, Widgets = 8 };

struct PageNode {
    PageNode() { model.node = this; }
    PageNode(const PageNode&) = delete;
    PageNode& operator=(const PageNode&) = delete;

    // The widget's view, or null while the node is not realised.
    CView* View() const;
    template <typename Widget>
    Widget* WidgetAs() const {
        return static_cast<Widget*>(widget.Get());
    }
    PageNode* FirstChild() const { return children.empty() ? nullptr : children.front().get(); }
    PageNode& Root() { return parent ? parent->Root() : *this; }
    bool Holds(const PageNode* node) const { return node && (node == this || Holds(node->parent)); }
    void RaiseDirty(DirtyLevel level) { dirty = level > dirty ? level : dirty; }

    WidgetBinding model;
    ItemClass itemClass = ItemClass::None;  // None: the node shows no value.
    DataFormat format = DataFormat::None;
    WidgetKind kind = WidgetKind::None;
    NodeId id;
    NodeId style;
    // Shared by the nodes of one style class: a page repeats a few classes over thousands of rows.
    std::shared_ptr<const AttributeList> attributes;
    DirtyLevel dirty = DirtyLevel::Content;
    bool selectable = false;  // The widget reports to GuiEventHandler.
    uint32_t textsRead = 0;   // The redraw for which model.shown was read, to be shown without reading it again.

    Weak<CWidget> widget;                         // Owned by the view tree.
    Ref<CView> bareView;                          // Stands in for the widget of WidgetKind::BareView.
    Ref<CView> standIn;                           // Keeps the place of a row that a long list has not made.
    uint64_t rowShape = 0;                        // Of a row of a long list, once worked out; see row_window.cpp.
    std::shared_ptr<ControlRecord> ownedControl;  // The row of one element of a list-valued control has its own copy.
    // Set while such a row of a long list keeps no nodes below it: what its prompt shows, for when they are made again.
    std::unique_ptr<HeldPrompt> heldPrompt;

    PageNode* parent = nullptr;
    std::vector<std::unique_ptr<PageNode>> children;
};

// Calls visit(PageNode&) for the node and then for everything below it.
template <typename Visit>
void ForEachNode(PageNode& node, Visit&& visit) {
    visit(node);
    for (size_t i = 0; i < node.children.size(); ++i) ForEachNode(*node.children[i], visit);
}

// The searches take a null tree. Only FindNodeByClass leaves the tree's root out.
PageNode* FindNodeByModel(const WidgetBinding* model, PageNode* tree);
PageNode* FindNodeByClass(PageNode* tree, NodeId style);
PageNode* FindNodeById(PageNode* tree, NodeId id);
PageNode* FindNodeByCode(PageNode* tree, ModelCode code);

PageNode& AppendChildNode(PageNode& parent, std::unique_ptr<PageNode> child);
std::unique_ptr<PageNode> RemoveChildNode(PageNode& parent, PageNode& child);

// Gives each node of the subtree the attributes of its style class, and marks its content dirty.
void ApplyStyleTable(PageNode& tree, const StyleTable& table);
