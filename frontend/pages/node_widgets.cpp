#include "frontend/pages/node_widgets.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "engine/forms/conditions.h"
#include "frontend/bridge/display_texts.h"
#include "frontend/bridge/event_handler.h"
#include "frontend/pages/page_manager.h"
#include "frontend/pages/row_window.h"
#include "gui/framework/event_loop.h"
#include "gui/framework/root_component.h"
#include "gui/widgets/widget.h"

namespace {

// The redraw under way, which numbers the texts that it has read ahead; 0 outside any.
uint32_t gRedraw = 0;
uint32_t gRedrawsStarted = 0;

constexpr WidgetKind kFocusableKinds[] = {
    WidgetKind::Button,        WidgetKind::Switch,         WidgetKind::ListBox, WidgetKind::EditBox,
    WidgetKind::ComboBox,      WidgetKind::ActionListItem, WidgetKind::Clock,   WidgetKind::ImageButton,
    WidgetKind::LayeredButton, WidgetKind::TreeNode,
};

CView* ParentViewOf(const PageNode& node) {
    if (!node.parent) return GetRootComponent().GetView();
    return node.parent->widget ? node.parent->widget->GetContentView() : node.parent->bareView.Get();
}

void WidgetFactory(PageNode& node, CView* parentView) {
    if (node.kind != WidgetKind::BareView) {
        node.widget = CreateWidget(node.kind, parentView);
        return;
    }
    node.bareView = MakeRef<CView>(nullptr);
    node.bareView->SetSize(GetRootComponent().GetScreenWidth(), GetRootComponent().GetScreenHeight());
}

void BindNodeWidget(PageNode& node) {
    if (!node.widget) return;
    node.widget->SetBinding(&node.model);
    if (node.attributes && !node.attributes->empty()) node.widget->ApplyAttributes(*node.attributes);
    const bool isEngineText = node.model.origin == ModelOrigin::Engine && node.kind == WidgetKind::TextItem;
    if (node.selectable || isEngineText) node.widget->SetEventSink(GuiEventHandler);
}

bool IsFocusable(const PageNode& node) {
    const WidgetBinding& model = node.model;
    if (model.origin == ModelOrigin::FrontEnd) {
        if (model.code == ModelCode::Marker || model.code == ModelCode::ArrowButton) return false;
        return std::ranges::find(kFocusableKinds, node.kind) != std::end(kFocusableKinds);
    }
    if (model.code == ModelCode::EngineItem) return true;
    if (!model.control || model.control->IsReadOnly()) return false;
    const ControlType type = model.control->type;
    if (model.code == ModelCode::Prompt) {
        return type == ControlType::PageLink || type == ControlType::Password || type == ControlType::Action;
    }
    return model.code == ModelCode::Value && type != ControlType::Text && type != ControlType::Subtitle &&
           type != ControlType::Action;
}

// The page under a dialog is refreshed too, but the keyboard stays with the dialog.
bool HasKeyboard(PageNode& node) { return &node.Root() == gShownPage; }

// Values, lists and rows are built again at each refresh; a page's own state is looked at again.
void RaiseContentOfValues(PageNode& node) {
    if (node.format != DataFormat::None || node.kind == WidgetKind::SetupRow) node.RaiseDirty(DirtyLevel::Content);
    if (node.kind == WidgetKind::SetupPage) node.RaiseDirty(DirtyLevel::State);
}

// Raises the level of each node whose texts changed. Kept, the texts read wait in the models of nodes with widgets.
void ReadNodeTexts(PageNode& tree, bool keep) {
    ForEachNode(tree, [keep](PageNode& node) {
        RaiseContentOfValues(node);
        if (node.itemClass == ItemClass::None || node.dirty >= DirtyLevel::Texts) return;
        WidgetValue texts = BuildControlTexts(node.model);
        if (!texts) return;
        node.RaiseDirty(DirtyLevel::Texts);
        if (!keep || !node.widget) return;
        node.model.shown = std::move(texts);
        node.textsRead = gRedraw;
    });
}

// Numbers a redraw for as long as it runs. A handler may redraw another tree meanwhile; the nodes of this one then
// still know their redraw. Widgets made during a redraw join it, and show the texts that it read ahead.
enum class RedrawKind { Own, JoinOuter };
class RedrawScope {
public:
    explicit RedrawScope(RedrawKind kind = RedrawKind::Own) : outer_(gRedraw) {
        if (kind == RedrawKind::Own || gRedraw == 0) gRedraw = ++gRedrawsStarted;
    }
    RedrawScope(const RedrawScope&) = delete;
    ~RedrawScope() { gRedraw = outer_; }

private:
    uint32_t outer_;
};

// What the redraw under way has worked out; valid while no value is written.
struct KnownConditions {
    uint32_t redraw = 0;
    std::unordered_map<const ControlRecord*, ConditionState> states;
};
KnownConditions gKnownConditions;

void RecreateWidgets(PageNode& node) {
    ReleaseNodeWidgets(node);
    CreateNodeWidgets(node);
}

// False when the node has no place to go.
bool RealizeNode(PageNode& node) {
    if (node.View()) return true;
    CView* parentView = ParentViewOf(node);
    if (!parentView) return false;
    WidgetFactory(node, parentView);
    return true;
}

void BindNewWidgets(PageNode& node) {
    BindNodeTree(node, BindMode::Attach);
    const RedrawScope redraw{RedrawKind::JoinOuter};
    BindNodeTree(node, BindMode::Content);
}

}  // namespace

void RealizeNodeTree(PageNode& node) {
    if (!RealizeNode(node)) return;
    if (IsWindowedRowList(node)) return;  // Its rows are made when its content is bound.
    for (const auto& child : node.children) RealizeNodeTree(*child);
}

void BindNodeTree(PageNode& node, BindMode mode) {
    ForEachNode(node, mode == BindMode::Attach ? BindNodeWidget : RebuildNodeContent);
    // A long list makes the rows near its window once it has its place and size.
    if (mode == BindMode::Content) ForEachNode(node, [](PageNode& list) { KeepRowsInReach(list); });
}

void CreateNodeWidgets(PageNode& node) {
    RealizeNodeTree(node);
    BindNewWidgets(node);
}

void CreateHiddenPageWidgets(PageNode& page) {
    if (!RealizeNode(page)) return;
    page.View()->SetVisible(false);
    for (const auto& child : page.children) RealizeNodeTree(*child);
    BindNewWidgets(page);
    page.View()->SetVisible(false);  // Its attributes may have shown it.
}

void ReleaseNodeWidgets(PageNode& node) {
    const Ref<CView> view = node.View();
    // A widget that is running outlives its node, and must not report any more.
    ForEachNode(node, [](PageNode& released) {
        ForgetRowWindow(released);
        if (released.standIn) std::exchange(released.standIn, nullptr)->Destroy();
        if (released.widget) released.widget->SetEventSink(nullptr);
        released.widget = nullptr;
        released.bareView = nullptr;
        released.RaiseDirty(DirtyLevel::Content);
    });
    if (view && view->GetParent()) view->Destroy();
}

void RebuildNodeContent(PageNode& node) {
    if (!node.widget) return;
    node.dirty = DirtyLevel::None;
    if (node.format != DataFormat::None) {
        WidgetData data = BuildOptionList(node);
        if (!node.widget) return;  // A list's handler may have closed the page.
        node.widget->SetDataFormat(node.format);
        node.widget->SetData(std::move(data));
    }
    PushNodeTexts(node);
    node.widget->SetFocusable(IsFocusable(node));
    UpdateNodeState(node);
}

void PushNodeTexts(PageNode& node) {
    if (node.itemClass == ItemClass::None || !node.widget) return;
    const bool readAhead = gRedraw != 0 && std::exchange(node.textsRead, 0) == gRedraw;
    if (!readAhead) node.model.shown = BuildControlTexts(node.model);
    node.widget->SetItemClass(node.itemClass);
    node.widget->SetValue(node.model.shown);
}

ConditionState ControlCondition(const ControlRecord& control) {
    // A form map's question reads its value through expressions at each evaluation.
    if (gRedraw == 0 || (control.flags & ControlFlag::kMapExpressions)) return EvaluateControlCondition(control);
    KnownConditions& known = gKnownConditions;
    if (std::exchange(known.redraw, gRedraw) != gRedraw) known.states.clear();
    if (const auto found = known.states.find(&control); found != known.states.end()) return found->second;
    const ConditionState state = EvaluateControlCondition(control);
    known.states.emplace(&control, state);
    return state;
}

void ForgetControlConditions() { gKnownConditions.states.clear(); }

VisualState ComputeNodeState(const WidgetBinding& model) {
    if (!model.control || model.code == ModelCode::PasswordField) return VisualState::Normal;
    switch (ControlCondition(*model.control)) {
        case ConditionState::Hidden: return VisualState::Hidden;
        case ConditionState::GreyedOut: return VisualState::Greyed;
        case ConditionState::Shown:
            return model.origin == ModelOrigin::Engine && model.control->IsReadOnly() ? VisualState::Greyed
                                                                                      : VisualState::Normal;
        default: return VisualState::Normal;
    }
}

void UpdateNodeState(PageNode& node) {
    node.model.state = ComputeNodeState(node.model);
    if (!node.widget) return;
    node.widget->SetVisualState(node.model.state);
    if (HasKeyboard(node)) node.widget->RegisterFocus();
}

void UpdateNodeTexts(PageNode& tree) { ReadNodeTexts(tree, false); }

void RefreshNodeTree(PageNode& node) {
    if (!node.View()) return;
    switch (std::exchange(node.dirty, DirtyLevel::None)) {
        case DirtyLevel::Widgets: return RecreateWidgets(node);
        case DirtyLevel::Content: RebuildNodeContent(node); break;
        case DirtyLevel::Texts: PushNodeTexts(node); [[fallthrough]];
        case DirtyLevel::State: UpdateNodeState(node); break;
        case DirtyLevel::None:
            if (gPageChanged && node.widget && HasKeyboard(node)) node.widget->RegisterFocus();
            break;
    }
    for (size_t i = 0; i < node.children.size(); ++i) RefreshNodeTree(*node.children[i]);
    RefreshStandIns(node);
    KeepRowsInReach(node);
}

// Each text is read once: what the first walk reads, the refresh shows. Reading a text asks the string packages, which
// costs more than the rest of a refresh.
void RedrawNodeTree(PageNode& node) {
    const RedrawScope redraw;
    ReadNodeTexts(node, true);
    RefreshNodeTree(node);
}

uint32_t RedrawUnderWay() { return gRedraw; }
