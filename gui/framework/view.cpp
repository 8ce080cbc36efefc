// The tree, the searches and the events of a view.
#include "gui/framework/view.h"

#include <algorithm>
#include <unordered_set>

#include "gui/framework/component.h"
#include "gui/framework/deferred_updates.h"
#include "gui/framework/layout.h"

Weak<CView> gLastFocusedView;

// AppendChild takes a reference for the parent, and Release then gives up the one from
// construction, so a view made with a parent is owned by that parent alone.
CView::CView(CView* parent) {
    if (!parent) return;
    foregroundColor_ = parent->foregroundColor_;
    parent->AppendChild(this);
    Release();
}

CView::~CView() {
    lifeline_->alive = false;
    if (flatten_) --flattenedViews_;
    if (parent_) parent_->Detach(this);
    // The layout goes before the children do, so that Detach returns early and no layout is told
    // of each removal.
    layout_ = nullptr;
    RemoveAllChildren();
    delete component_;
}

void CView::Destroy() {
    if (parent_) parent_->RemoveChild(this);
}

bool CView::Holds(const CView* view) const {
    while (view && view != this) view = view->parent_;
    return view != nullptr;
}

// The reference is taken before Destroy, because leaving an earlier parent drops that parent's
// reference, which may be the last.
CView* CView::AppendChild(CView* child) {
    child->AddRef();
    child->Destroy();
    Link(child, nullptr);
    child->SetParent(this);
    child->InvalidateSubtree();
    if (child->HasLayoutWork()) child->MarkAncestorsForLayout();
    return child;
}

void CView::NotifyChildAdded(CView* child) {
    if (layout_) layout_->OnChildAdded(*this, *child);
}

void CView::RemoveChild(CView* child) {
    if (!child || child->parent_ != this) return;
    Detach(child);
    child->Release();
}

void CView::RemoveAllChildren() {
    // From the back, so that a layout has no following children to move up each time.
    while (lastChild_) RemoveChild(lastChild_);
}

// Takes the child out of the tree but leaves its reference alone: RemoveChild releases it
// afterwards, and the destructor has none left to release. The subtree is invalidated first, while
// it is still linked to its parent.
void CView::Detach(CView* child) {
    child->InvalidateSubtree();
    Unlink(child);
    child->parent_ = nullptr;
    child->positionOrigin_ = nullptr;
    if (focusLink_ == child) focusLink_ = nullptr;
    if (!layout_) return;
    // The entry goes before the layout is told, so OnChildRemoved works on a list without the
    // child.
    std::erase(layout_->items_, child);
    layout_->OnChildRemoved(*this, *child);
}

void CView::Link(CView* child, CView* before) {
    // This names the slot that points back to the new predecessor, so one path serves both the
    // middle and the end. It must be read before the last line overwrites it. Putting B between A
    // and C, the slot is C's prevSibling_: B takes A from it, A's nextSibling_ becomes B, and then
    // the slot does.
    CView*& toPrevious = before ? before->prevSibling_ : lastChild_;
    child->prevSibling_ = toPrevious;
    child->nextSibling_ = before;
    (toPrevious ? toPrevious->nextSibling_ : firstChild_) = child;
    toPrevious = child;
}

void CView::Unlink(CView* child) {
    (child->prevSibling_ ? child->prevSibling_->nextSibling_ : firstChild_) = child->nextSibling_;
    (child->nextSibling_ ? child->nextSibling_->prevSibling_ : lastChild_) = child->prevSibling_;
    child->prevSibling_ = nullptr;
    child->nextSibling_ = nullptr;
}

void CView::Restack(CView* child, CView* before) {
    // A child placed before itself would be linked to itself. The last test finds a child that is
    // already in place, including the last child when before is null.
    if (!child || child->parent_ != this || child == before || child->nextSibling_ == before) return;
    Unlink(child);
    Link(child, before);
    child->InvalidateSubtree();
}

void CView::MoveChildToEnd(CView* child) { Restack(child, nullptr); }

void CView::MoveChildToStart(CView* child) { Restack(child, firstChild_); }

void CView::MoveChildBefore(CView* child, CView* sibling) {
    if (!child || child == sibling || child->parent_ != this || (sibling && sibling->parent_ != this)) return;
    Restack(child, sibling);
    if (!layout_) return;
    RequestLayoutWork(kArrangeWork);
    // A reordering follows the layout's list, so the child's entry moves there too. Both are looked for from the back:
    // a new child's entry is the last, and a list that is filled from the top puts each child before one near the end.
    std::vector<CView*>& items = layout_->items_;
    const auto entry = std::find(items.rbegin(), items.rend(), child);
    if (entry == items.rend()) return;
    items.erase(std::next(entry).base());
    // The search comes after the erase, which invalidates iterators into the list. A null sibling,
    // or one that the layout does not list, puts the child at the end.
    const auto place = sibling ? std::find(items.rbegin(), items.rend(), sibling) : items.rend();
    items.insert(place == items.rend() ? items.end() : std::prev(place.base()), child);
}

// The listed children share out the places they hold now, in the given order, and the others stay
// where they are: children A, B, C, D with the order D, B become A, D, C, B. Nulls, duplicates and
// views of other parents are dropped, so there are exactly as many listed views as places to fill.
// The layout's own list is not touched.
void CView::ReorderChildren(std::span<CView* const> order) {
    // A long list orders thousands of children, so each is looked up in a set rather than in the list.
    std::vector<CView*> listed;
    std::unordered_set<const CView*> isListed;
    for (CView* view : order) {
        if (view && view->parent_ == this && isListed.insert(view).second) listed.push_back(view);
    }
    std::vector<CView*> wanted;
    auto next = listed.begin();
    for (CView& child : Children()) wanted.push_back(isListed.contains(&child) ? *next++ : &child);
    // Working from the back moves a child that was brought to the front last, and so disturbs the others least.
    CView* placed = nullptr;
    for (auto child = wanted.rbegin(); child != wanted.rend(); placed = *child++) Restack(*child, placed);
}

// Listeners are told even if the view was already in front or has no parent.
void CView::BringToFront() {
    if (parent_) parent_->MoveChildToEnd(this);
    NotifyListeners(kBroughtToFront);
}

void CView::SendToBack() {
    if (parent_) parent_->MoveChildToStart(this);
}

CView* CView::FindById(uint64_t id) {
    if (id_ == id) return this;
    for (CView& child : Children()) {
        if (CView* found = child.FindById(id)) return found;
    }
    return nullptr;
}

void CView::SetLayout(const Ref<CLayout>& layout) {
    if (!layout) return;
    layout_ = layout;
    layout_->Arrange(*this);
}

// Searches from the last child, which is the front one, and gives the view itself only when no
// child is hit. Children that reach outside a view that does not clip can still be hit. The
// hitTestable_ test is made on what a child returns, so the view on which the search starts can be
// returned without passing it.
CView* CView::HitTest(int x, int y, bool requireHitTestable) {
    if (!visible_) return nullptr;
    const bool inside = ContainsPoint(x, y);
    if (inside || !clipChildren_) {
        for (CView* child = lastChild_; child; child = child->prevSibling_) {
            CView* hit = child->HitTest(x, y, requireHitTestable);
            if (hit && (!requireHitTestable || hit->hitTestable_)) return hit;
        }
    }
    return inside ? this : nullptr;
}

// Goes depth first along the given links, trying each view before its descendants in both
// directions. An invisible view hides its whole subtree, while a disabled one or one without a
// component is only passed over. The focus link is tried first, and if nothing is found from there
// the search falls back to all the children.
CView* CView::FindFocusable(CView* start, CView* CView::*sibling, CView* CView::*child) {
    for (CView* view = start; view; view = view->*sibling) {
        if (!view->visible_) continue;
        if (view->component_ && view->focusable_ && view->enabled_) return view;
        // A link that does not lead downward could send the search round in circles.
        CView* const link = view->focusLink_;
        // Holds counts a view as holding itself, so a link to the view itself needs its own test,
        // or the search would never end.
        if (link != view && view->Holds(link)) {
            if (CView* found = FindFocusable(link, sibling, child)) return found;
        }
        if (CView* found = FindFocusable(view->*child, sibling, child)) return found;
    }
    return nullptr;
}

CView* CView::FindFirstFocusable(CView* start) {
    return FindFocusable(start, &CView::nextSibling_, &CView::firstChild_);
}

CView* CView::FindLastFocusable(CView* start) { return FindFocusable(start, &CView::prevSibling_, &CView::lastChild_); }

void CView::CycleActiveChild() {
    if (!cyclesActive_) return;
    const auto activate = [](CView* view, bool active) {
        if (!view) return;
        view->active_ = active;
        if (view->component_) view->component_->RefreshActive();
    };
    // activeChild_ is cleared before the old child's component refreshes, and stays null if no
    // focus link leads downward.
    activate(std::exchange(activeChild_, nullptr), false);

    CView* last = this;
    while (last->focusLink_ != last && last->Holds(last->focusLink_)) last = last->focusLink_;
    if (last == this) return;
    activeChild_ = last;
    activate(last, true);
}

void CView::DeliverEvent(ViewEvent event) {
    if (const Ref<CComponent> component{component_}) component->OnEvent(event);
}

// Starts at the parent, so the view's own component does not get the event, and stops at the
// nearest component whatever that does with it.
void CView::PostEvent(ViewEvent event) {
    CView* ancestor = parent_;
    while (ancestor && !ancestor->component_) ancestor = ancestor->parent_;
    if (ancestor) ancestor->DeliverEvent(event);
}

// The view's own component comes first, and the children are listed after it has run, so those it
// adds are included. The reference held here keeps the view alive if a handler removes it.
void CView::BroadcastEvent(ViewEvent event) {
    const Ref<CView> self{this};
    DeliverEvent(event);
    std::vector<Weak<CView>> children;  // A handler may remove or restack them.
    for (CView& child : Children()) children.emplace_back(&child);
    for (CView* child : children) {
        // A child destroyed by an earlier handler reads as null here, and one that was moved to
        // another parent is skipped.
        if (child && child->parent_ == this) child->BroadcastEvent(event);
    }
}

bool CView::OnKey(KeyActionCode action) {
    const Ref<CComponent> component{component_};
    return component && component->OnKey(action);
}

void CView::OnFocusGained() {
    if (const Ref<CComponent> component{component_}) component->OnFocusGained();
}

void CView::OnFocusLost() {
    if (const Ref<CComponent> component{component_}) component->OnFocusLost();
}

void CView::OnTimer(int timerId) {
    if (const Ref<CComponent> component{component_}) component->OnTimer(timerId);
}

void CView::SendToComponent(PointerHandler handler, const PointerEvent& event) {
    if (const Ref<CComponent> component{component_}) (component_->*handler)(event);
}

// The nearest component at or above the view gets the event, so a plain view inside a button still
// presses the button. Clicks, third-button events and drags do not climb: without a component on
// the view itself they are dropped.
void CView::SendUpward(PointerHandler handler, const PointerEvent& event) {
    if (component_) return SendToComponent(handler, event);
    if (parent_) parent_->SendUpward(handler, event);
}

void CView::OnPress(const PointerEvent& event) { SendUpward(&CComponent::OnPress, event); }
void CView::OnRelease(const PointerEvent& event) { SendUpward(&CComponent::OnRelease, event); }
void CView::OnReleaseOutside(const PointerEvent& event) { SendUpward(&CComponent::OnReleaseOutside, event); }
void CView::OnHover(const PointerEvent& event) { SendUpward(&CComponent::OnHover, event); }
void CView::OnLeave(const PointerEvent& event) { SendUpward(&CComponent::OnLeave, event); }
void CView::OnClick(const PointerEvent& event) { SendToComponent(&CComponent::OnClick, event); }
void CView::OnThirdButton(const PointerEvent& event) { SendToComponent(&CComponent::OnThirdButton, event); }
void CView::OnDrag(const PointerEvent& event) { SendToComponent(&CComponent::OnDrag, event); }

void CView::AddListener(const Ref<CUpdateNode>& listener, ChangeMask mask) { listeners_.push_back({listener, mask}); }

// AddListener does not look for duplicates, so this removes every entry of the node, whatever its
// mask.
void CView::RemoveListener(const CUpdateNode* listener) {
    std::erase_if(listeners_, [listener](const Listener& entry) { return entry.node.Get() == listener; });
}

// One shared bit is enough to mark a listener. The list is walked in place, so MarkDirty must not
// add or remove listeners of this view.
void CView::NotifyListeners(ChangeMask mask) {
    for (const Listener& listener : listeners_) {
        if ((listener.mask & mask) != 0) listener.node->MarkDirty();
    }
}
