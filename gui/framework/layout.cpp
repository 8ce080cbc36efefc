#include "gui/framework/layout.h"

#include <algorithm>

void CLayout::Arrange(CView& view) {
    // A second round finds everything in place, unless a child answered its move by changing. Those that never settle
    // are left where they are.
    constexpr int kMaxRounds = 8;
    arrangeAgain_ = true;
    if (arranging_) return;

    // Children that wait to fit their own children have their sizes first; then this view's turn is taken.
    view.SettleChildren();
    view.layoutWork_ &= ~CView::kArrangeWork;
    arranging_ = true;
    for (int round = 0; round < kMaxRounds && std::exchange(arrangeAgain_, false); ++round) {
        PlaceChildren(view);
        if (std::exchange(childMoved_, false)) {
            view.AutoSize();
            view.NotifyListeners(kLayoutChanged);
        }
    }
    arranging_ = false;
}

void CLayout::OnChildAdded(CView& view, CView& child) {
    AddItem(child);
    view.RequestLayoutWork(CView::kArrangeWork);
}

void CLayout::OnChildRemoved(CView& view, CView&) { view.RequestLayoutWork(CView::kArrangeWork); }

void CLayout::ApplyOrder(CView& view) {
    if (items_.empty()) return;
    view.ReorderChildren(items_);
    Arrange(view);
}

void CLayout::PlaceX(CView& child, int x) {
    if (child.GetX() != x) child.SetX(x);
}

void CLayout::PlaceY(CView& child, int y) {
    if (child.GetY() != y) child.SetY(y);
}

void CLayout::Place(CView& child, int x, int y) {
    PlaceX(child, x);
    PlaceY(child, y);
}

void CTreeLayout::PlaceChildren(CView& view) {
    const CView* first = view.GetFirstChild();
    int top = first && first->IsVisible() ? startY_ : 0;
    int bottom = top;
    int y = startY_;
    for (CView& child : view.Children()) {
        if (!child.IsVisible()) continue;
        Place(child, startX_ + kIndent, y);
        top = std::min(top, y);
        bottom = std::max(bottom, y + child.GetHeight());
        y += child.GetHeight() + gapY_;
    }
    contentHeight_ = bottom == top ? 0 : bottom - top + 2 * startY_;
}

void CLinearLayout::PlaceChildren(CView& view) {
    int position = start_;
    for (CView& child : view.Children()) {
        if (!child.IsVisible() || child.GetSuppressParentLayout()) continue;
        (vertical_ ? PlaceY : PlaceX)(child, position);
        position += (vertical_ ? child.GetHeight() : child.GetWidth()) + spacing_;
    }
}
