// The position, size and alignment of a view.
#include <algorithm>

#include "gui/framework/component.h"
#include "gui/framework/compositor.h"
#include "gui/framework/layout.h"

namespace {

// Nothing when the alignment leaves the position alone.
std::optional<int> AlignedPosition(Align align, int margin, int length, std::optional<int> room) {
    if (align == Align::Start) return margin;
    if (align == Align::Center && room) return (*room - length) / 2;
    if (align == Align::End && room) return *room - margin - length;
    return std::nullopt;
}

// How far a span must move to lie inside another. Its start wins when it is too long.
int ShiftInto(int start, int end, int lowest, int highest) {
    if (start < lowest) return lowest - start;
    return end > highest ? highest - end : 0;
}

}  // namespace

void CView::SetParent(CView* parent) {
    parent_ = parent;
    const bool takesOffer = parent->childOrigin_ && !positionOrigin_ && !ignoreChildOrigin_;
    SetPositionOrigin(takesOffer ? parent->childOrigin_.Get() : parent);
}

void CView::SetPositionOrigin(CView* origin) {
    const bool shows = InvalidateSubtree();
    positionOrigin_ = origin;
    UpdateScreenPosition();
    if (shows) InvalidateSubtree();
    SetNeedsRender();
    SetPosition(x_, y_);
}

void CView::SetX(int x) { Move(x_, x, kXChanged, &CComponent::OnXChanged); }
void CView::SetY(int y) { Move(y_, y, kYChanged, &CComponent::OnYChanged); }
void CView::SetWidth(int width) { Resize(width_, width, kWidthChanged, &CComponent::OnWidthChanged); }
void CView::SetHeight(int height) { Resize(height_, height, kHeightChanged, &CComponent::OnHeightChanged); }

void CView::SetPosition(int x, int y) {
    SetX(x);
    SetY(y);
}

void CView::SetSize(int width, int height) {
    SetWidth(width);
    SetHeight(height);
}

void CView::Move(int& coordinate, int value, ChangeMask mask, void (CComponent::*onChanged)()) {
    const bool changed = coordinate != value;
    if (changed) {
        const bool shows = InvalidateSubtree();
        coordinate = value;
        UpdateScreenPosition();
        if (shows) InvalidateSubtree();
    } else {
        InvalidateRect();
    }
    NotifyListeners(mask);
    if (component_) (component_->*onChanged)();
    if (changed) RefitParent();
}

void CView::Resize(int& length, int value, ChangeMask mask, void (CComponent::*onChanged)()) {
    const bool changed = length != value;
    if (changed) {
        const bool shows = InvalidateSubtree();
        length = value;
        cache_.Drop();
        flattenedValid_ = false;
        if (clipChildren_) RevisitClippedViews();
        if (shows) InvalidateSubtree();
    } else {
        InvalidateRect();
    }
    if (layout_) RequestLayoutWork(kArrangeWork);
    if (parent_) parent_->NotifyLayoutChanged();
    Realign();
    SetNeedsRender();
    NotifyListeners(mask);
    if (component_) (component_->*onChanged)();
    if (changed) RefitParent();
    if (keepInside_) ClampIntoContainer();
}

void CView::UpdateScreenPosition() {
    const CView* origin = positionOrigin_;
    screenX_ = x_ + (origin ? origin->screenX_ : 0);
    screenY_ = y_ + (origin ? origin->screenY_ : 0);
    MarkForRenderWalk();  // It may have come onto the screen or left it.
    // A view that lost its cache while off the screen gets it back. So do the descendants that were skipped with it.
    const bool lostCache = !subtreeRendered_ || (needsRender_ && drawsContent_);
    if (lostCache && !IsOffscreen()) GetEventLoop().RequestPhase(Phase::Layout);
    for (CView& child : Children()) child.UpdateScreenPosition();
}

void CView::RefitParent() {
    if (!parent_) return;
    // A layout at work refits its view once, when it has moved all the children.
    if (CLayout* layout = parent_->layout_.Get(); layout && layout->arranging_) {
        layout->childMoved_ = true;
        layout->arrangeAgain_ |= !suppressParentLayout_;
        return;
    }
    parent_->AutoSizeAndNotify(!suppressParentLayout_);
}

void CView::NotifyLayoutChanged() { RequestLayoutWork(kArrangeWork | kNotifyWork); }

void CView::AutoSizeAndNotify(bool notify) {
    RequestLayoutWork(notify ? kFitWork | kArrangeWork | kNotifyWork : kFitWork);
}

void CView::RequestLayoutWork(uint8_t work) {
    // A layout at work arranges again before it is through.
    if (CLayout* layout = layout_.Get(); layout && layout->arranging_ && (work & kArrangeWork) != 0) {
        layout->arrangeAgain_ = true;
        work &= ~kArrangeWork;
    }
    if (!layout_) work &= ~kArrangeWork;
    if (work == 0) return;
    const bool wasClean = !HasLayoutWork();
    layoutWork_ |= work;
    if (wasClean) MarkAncestorsForLayout();
}

namespace {

// The tops of the trees in which some view has layout work. A tree may be listed more than once.
std::vector<Weak<CView>>& TreesWithLayoutWork() {
    static std::vector<Weak<CView>> trees;
    return trees;
}

}  // namespace

// Every ancestor of a view with work knows of it, so that settling a subtree walks only the paths that lead to work.
void CView::MarkAncestorsForLayout() {
    CView* view = this;
    for (; view->parent_; view = view->parent_) {
        CView* parent = view->parent_;
        const bool parentWasClean = !parent->HasLayoutWork();
        parent->subtreeLayoutWork_ = true;
        if (!parentWasClean) return;
    }
    TreesWithLayoutWork().emplace_back(view);
}

void CView::SettleLayout() {
    // Work that keeps causing more goes on at the next settling, so that it cannot lock the user out.
    constexpr int kMaxRounds = 8;
    const Ref<CView> self{this};
    for (int round = 0; round < kMaxRounds && HasLayoutWork(); ++round) {
        SettleChildren();
        if (const uint8_t work = std::exchange(layoutWork_, 0)) DoLayoutWork(work);
    }
}

void CView::SettleChildren() {
    if (!std::exchange(subtreeLayoutWork_, false)) return;
    std::vector<Ref<CView>> waiting;  // The work may remove or restack children.
    for (CView& child : Children()) {
        if (child.HasLayoutWork()) waiting.emplace_back(&child);
    }
    for (const Ref<CView>& child : waiting) {
        if (child->parent_ == this) child->SettleLayout();
    }
    for (const Ref<CView>& child : waiting) {
        subtreeLayoutWork_ |= child->parent_ == this && child->HasLayoutWork();
    }
}

void CView::DoLayoutWork(uint8_t work) {
    if ((work & kArrangeWork) != 0 && layout_) layout_->Arrange(*this);
    if ((work & kFitWork) != 0) AutoSize();
    if ((work & kNotifyWork) != 0) NotifyListeners(kLayoutChanged);
}

void SettleLayoutAround(const CView& view) {
    const CView* top = &view;
    while (top->GetParent()) top = top->GetParent();
    const_cast<CView*>(top)->SettleLayout();  // Views are never made const; the reader only holds them so.
}

void SettleAllLayouts() {
    std::vector<Weak<CView>>& trees = TreesWithLayoutWork();
    while (!trees.empty()) {
        const Ref<CView> top{trees.back().Get()};
        trees.pop_back();
        if (top) SettleLayoutAround(*top);
    }
}

void CView::SetHAlign(Align align) {
    hAlign_ = align;
    Realign();
    SetNeedsRender();
}

void CView::SetVAlign(Align align) {
    vAlign_ = align;
    Realign();
    SetNeedsRender();
}

void CView::Realign() {
    const auto room = [this](int CView::*length) { return parent_ ? std::optional{parent_->*length} : std::nullopt; };
    if (const auto x = AlignedPosition(hAlign_, hMargin_, width_, room(&CView::width_))) SetX(*x);
    if (const auto y = AlignedPosition(vAlign_, vMargin_, height_, room(&CView::height_))) SetY(*y);
    for (CView& child : Children()) child.Realign();
}

void CView::AutoSize() {
    if (!autoSize_ && !autoWidth_ && !autoHeight_) return;
    int right = 0;
    int bottom = 0;
    for (const CView& child : Children()) {
        if (!child.visible_) continue;
        right = std::max(right, child.x_ + child.width_);
        bottom = std::max(bottom, child.y_ + child.height_);
    }
    if (right != width_ && (autoSize_ || autoWidth_)) SetWidth(right + padStart_ + padEnd_);
    if (bottom != height_ && (autoSize_ || autoHeight_)) SetHeight(bottom);
}

bool CView::IsOnScreen() const { return GetScreenRect().Intersects(GetCompositor().GetScreenRect()); }

CView* CView::FindClipAncestor() const {
    for (CView* ancestor = parent_; ancestor; ancestor = ancestor->parent_) {
        if (ancestor->clipChildren_) return ancestor;
    }
    return GetCompositor().GetRootView();
}

void CView::ClampIntoContainer() {
    const CView* container = FindClipAncestor();
    if (!container) return;
    const raster::IntRect room = container->GetScreenRect();
    const raster::IntRect own = GetScreenRect();
    if (room.Contains(own)) return;
    SetPosition(x_ + ShiftInto(own.left, own.right, room.left, room.right),
                y_ + ShiftInto(own.top, own.bottom, room.top, room.bottom));
}
