#include "gui/widgets/drag_layout.h"

#include <algorithm>

#include "gui/framework/deferred_updates.h"

namespace {

CWidgetBase* WidgetBaseOf(const CView& view) { return static_cast<CWidgetBase*>(view.GetComponent()); }

raster::IntRect PlaceOf(const CView& view) {
    return raster::IntRect::At(view.GetX(), view.GetY(), view.GetWidth(), view.GetHeight());
}

// A rectangle along one axis, measured in the direction of travel.
struct Extent {
    Extent(const raster::IntRect& rect, bool vertical, Direction direction)
        : back{vertical ? rect.top : rect.left}, front{vertical ? rect.bottom : rect.right} {
        middle = back + (front - back) / 2;
        if (direction == Direction::Forward) return;
        middle = -middle;
        back = -std::exchange(front, -back);
    }

    int back;
    int front;
    int middle;
};

}  // namespace

void CDragLayout::OnChildAdded(CView& view, CView& child) {
    child.SetHitTestable(true);
    child.SetSuppressParentLayout(true);
    if (CWidgetBase* widget = WidgetBaseOf(child)) widget->SetGestureMode(GestureMode::Move);
    SetDragAxis(child, DragAxis::Both);
    Watch(child, kXChanged | kYChanged, owner_, [this, &child] { OnChildMoved(child); });
    CLayout::OnChildAdded(view, child);
}

void CDragLayout::OnChildRemoved(CView& view, CView& child) {
    child.SetHitTestable(false);
    child.SetSuppressParentLayout(false);
    if (CWidgetBase* widget = WidgetBaseOf(child)) widget->SetGestureMode(GestureMode::None);
    SetDragAxis(child, DragAxis::Both);
    CLayout::OnChildRemoved(view, child);
    view.NotifyListeners(kLayoutChanged);
}

void CDragLayout::SetDragAxis(CView& child, DragAxis axis) {
    if (CWidgetBase* widget = WidgetBaseOf(child)) widget->GetDragTracker().target.axis = axis;
}

bool CDragLayout::IsDragged(const CView& child) {
    CWidgetBase* widget = WidgetBaseOf(child);
    return widget && widget->GetDragTracker().IsCaptured();
}

void CDragLayout::OnChildMoved(CView& child) {
    if (std::ranges::find(items_, &child) == items_.end() || !IsDragged(child)) return;
    if (std::exchange(corrected_, std::nullopt) == PlaceOf(child)) return;
    const raster::IntRect asked = PlaceOf(child);
    OnChildDragged(*child.GetParent(), child);
    if (PlaceOf(child) != asked) corrected_ = PlaceOf(child);
}

void CSlotLayout::PlaceChildren(CView& view) {
    for (const auto& [item, rect] : MakeSlots(view)) {
        if (!IsDragged(*item)) Place(*item, rect.left, rect.top);
    }
}

void CSlotLayout::OnChildDragged(CView& view, CView& child) {
    const std::vector<Slot> slots = MakeSlots(view);
    const auto home = std::ranges::find(slots, &child, &Slot::item);
    if (home == slots.end()) return;
    const raster::IntRect bounds = DragBounds(view, home->rect);
    Place(child, std::max(bounds.left, std::min(child.GetX(), bounds.right - child.GetWidth())),
          std::max(bounds.top, std::min(child.GetY(), bounds.bottom - child.GetHeight())));

    // A quick drag passes several items between two reports.
    const bool forward = vertical_ ? child.GetY() > home->rect.top : child.GetX() > home->rect.left;
    const Direction direction = forward ? Direction::Forward : Direction::Backward;
    size_t trades = 0;
    while (trades < slots.size() && TradeSlot(view, child, direction)) ++trades;
    if (trades > 0) Arrange(view);
}

bool CSlotLayout::TradeSlot(const CView& view, CView& dragged, Direction direction) {
    const auto extentOf = [&](const raster::IntRect& rect) { return Extent{rect, vertical_, direction}; };
    const std::vector<Slot> slots = MakeSlots(view);
    const Extent home = extentOf(std::ranges::find(slots, &dragged, &Slot::item)->rect);
    const Extent now = extentOf(PlaceOf(dragged));
    if (now.back < home.middle) return false;

    const Slot* nearest = nullptr;
    for (const Slot& slot : slots) {
        const Extent other = extentOf(slot.rect);
        if (other.back <= home.back || other.middle > now.front) continue;
        if (!nearest || other.back < extentOf(nearest->rect).back) nearest = &slot;
    }
    if (nearest) std::iter_swap(std::ranges::find(items_, &dragged), std::ranges::find(items_, nearest->item));
    return nearest != nullptr;
}

void CSlotLayout::Drop(CView& view) {
    ApplyOrder(view);
    GetFocusChain().MoveNodes(items_);
}
