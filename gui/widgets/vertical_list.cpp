#include "gui/widgets/vertical_list.h"

#include <algorithm>

#include "gui/framework/deferred_updates.h"
#include "gui/framework/layout.h"
#include "gui/framework/style.h"
#include "gui/widgets/list_component.h"

namespace {

ScrollEdge EdgeToward(Direction direction) {
    return direction == Direction::Forward ? ScrollEdge::Trailing : ScrollEdge::Leading;
}

// The visible child that a line of the screen cuts through.
const CView* ChildAcross(const CView& parent, int y) {
    for (const CView& child : parent.Children()) {
        const raster::IntRect rect = child.GetScreenRect();
        if (child.IsVisible() && rect.top < y && rect.bottom > y) return &child;
    }
    return nullptr;
}

}  // namespace

CVerticalListContainer::CVerticalListContainer(CView* parent)
    : CWidget{parent},
      list_{Create<CListComponent>(innerView_, DragAxis::Vertical)},
      scrolled_{Create<CView>(list_->GetView())},
      layout_{scrolled_->CreateLayout<CLinearLayout>()} {
    SetClassTag(ClassTagOf<CVerticalListContainer>());
    layout_->SetVertical(true);
    scrolled_->SetAutoHeight(true);
    list_->AddItem(*scrolled_);
    // Hiding the last item moves no other, so nothing else would refit the view.
    Watch(*scrolled_, kLayoutChanged, *this, [this] { scrolled_->AutoSize(); });
    Watch(*scrolled_, kYChanged, *this, [this] { MakeItemsInReach(); });
    Watch(*innerView_, kHeightChanged, *this, [this] { MakeItemsInReach(); });
}

void CVerticalListContainer::MakeItemsInReach(const CView* wanted) {
    if (reachWatcher_) reachWatcher_(wanted);
}

void CVerticalListContainer::ApplyAttributes(const AttributeList& attributes) {
    CWidget::ApplyAttributes(attributes);
    layout_->SetStart(ScaleX(spacing_.leadingMargin));
    layout_->SetSpacing(ScaleX(spacing_.betweenItems));
    layout_->Arrange(*scrolled_);
}

void CVerticalListContainer::OnWidthChanged() {
    CWidget::OnWidthChanged();
    scrolled_->SetWidth(innerView_->GetWidth());
    list_->GetView()->SetWidth(innerView_->GetWidth());
}

void CVerticalListContainer::OnHeightChanged() {
    CWidget::OnHeightChanged();
    list_->GetView()->SetHeight(innerView_->GetHeight());
}

bool CVerticalListContainer::OnKey(KeyActionCode action) {
    const Ref self{this};
    if (action == kVisitLastItem) {
        VisitLastItem();
        return true;
    }
    switch (action) {
        case KeyActionCode::Up: return Step(Direction::Backward);
        case KeyActionCode::Down: Step(Direction::Forward); return true;
        case KeyActionCode::PageUp: PageUp(); return true;
        case KeyActionCode::PageDown: PageDown(); return true;
        case KeyActionCode::Home: FocusEnd(Direction::Backward); return true;
        case KeyActionCode::End: FocusEnd(Direction::Forward); return true;
        default: return false;
    }
}

void CVerticalListContainer::OnEvent(ViewEvent event) {
    switch (event) {
        case ViewEvent::OrderChanged: layout_->ApplyOrder(*scrolled_); return RestoreSiblingOrder();
        case ViewEvent::NavigateUp:
        case ViewEvent::NavigateDown:
        case ViewEvent::PageUp:
        case ViewEvent::PageDown:
        case ViewEvent::Home:
        case ViewEvent::End: OnKey(*KeyOf(event)); return;
        case ViewEvent::RevealFocus: return RevealFocus();
        case ViewEvent::FocusGained: RememberFocusedChild(); return GetView()->CycleActiveChild();
        case ViewEvent::FocusLost: return;
        default: return GetView()->PostEvent(event);
    }
}

void CVerticalListContainer::ScrollTo(const CView& item, ScrollEdge edge) {
    list_->StopGlide();
    ScrollToShow(*scrolled_, item, *innerView_, ScaleY(spacing_.betweenItems), ScrollAxis::Vertical, edge);
}

bool CVerticalListContainer::Step(Direction direction) {
    if (!GetView()->GetFocusLink()) return true;
    CView* target = FindBesideFocus(direction);
    if (!target) {
        FocusEnd(direction);
        return true;
    }
    // Either edge may be out: the pointer can have dragged the list away from the focus.
    FinishScroll();
    for (const ScrollEdge edge : {ScrollEdge::Leading, ScrollEdge::Trailing}) {
        if (SticksOut(ItemAround(*target), *innerView_, ScrollAxis::Vertical, edge))
            ScrollTo(ItemAround(*target), edge);
    }
    GetEventLoop().SetFocusView(target);
    return false;
}

// The whole row comes into view with its control, unless it is too tall for that.
const CView& CVerticalListContainer::ItemAround(const CView& view) const {
    const CView* item = &view;
    while (item && item->GetParent() != scrolled_) item = item->GetParent();
    return item && item->GetHeight() <= innerView_->GetHeight() / 2 ? *item : view;
}

CView* CVerticalListContainer::EndItem(Direction end) {
    const bool last = end == Direction::Forward;
    const auto find = [&] {
        CView* item = last ? scrolled_->GetLastChild() : scrolled_->GetFirstChild();
        while (item && !item->IsVisible()) item = last ? item->GetPrevSibling() : item->GetNextSibling();
        return item;
    };
    CView* item = find();
    if (!item || !reachWatcher_) return item;
    MakeItemsInReach(item);
    return find();
}

CView* CVerticalListContainer::ScrollToEnd(Direction end) {
    const bool last = end == Direction::Forward;
    CView* item = EndItem(end);
    if (!item) return nullptr;
    if (scrolled_->GetHeight() > innerView_->GetHeight()) ScrollTo(*item, EdgeToward(end));
    return last ? CView::FindLastFocusable(item) : CView::FindFirstFocusable(item);
}

void CVerticalListContainer::FocusEnd(Direction end) { GetEventLoop().SetFocusView(ScrollToEnd(end)); }

void CVerticalListContainer::VisitLastItem() {
    const Ref<CView> item = ScrollToEnd(Direction::Forward);
    if (!item) return;
    item->OnFocusGained();
    if (item.Get() != GetFocusChain().GetFocusedView()) item->OnFocusLost();
}

void CVerticalListContainer::PageUp() {
    FinishScroll();
    const raster::IntRect frame = GetView()->GetScreenRect();
    // An item that the top edge cuts through ends up whole at the bottom.
    const CView* cut = ChildAcross(*scrolled_, frame.top);
    const int step = cut ? frame.bottom - cut->GetScreenRect().bottom : frame.Height();
    const int distance = std::min(step > 0 ? step : frame.Height(), -scrolled_->GetY());
    if (distance > 0) ScrollPageBy(distance);
}

void CVerticalListContainer::PageDown() {
    FinishScroll();
    const raster::IntRect frame = GetView()->GetScreenRect();
    const CView* cut = ChildAcross(*scrolled_, frame.bottom);
    const int step = cut ? cut->GetScreenY() - frame.top : frame.Height();
    const int distance = std::min(step > 0 ? step : frame.Height(), scrolled_->GetScreenRect().bottom - frame.bottom);
    if (distance > 0) ScrollPageBy(-distance);
}

void CVerticalListContainer::ScrollPageBy(int distance) {
    list_->StopGlide();
    scrolled_->SetY(scrolled_->GetY() + distance);
    MakeItemsInReach();
    const raster::IntRect frame = GetView()->GetScreenRect();
    for (CView& child : scrolled_->Children()) {
        if (!child.IsVisible() || child.GetScreenY() < frame.top) continue;
        CView* target = CView::FindFirstFocusable(&child);
        if (target && target->GetScreenY() < frame.bottom) GetEventLoop().SetFocusView(target);
        return;
    }
}

void CVerticalListContainer::RevealFocus() {
    GetDeferredUpdateQueue().FlushDeferredUpdates();  // New rows have no height before this.
    // By now gLastFocusedView has climbed to the page, so the links lead back down.
    const CView* item = GetView()->GetFocusLink();
    while (item && item->GetFocusLink() && item != GetFocusChain().GetFocusedView()) item = item->GetFocusLink();
    if (!item || !scrolled_->Holds(item)) return;
    FinishScroll();
    for (const ScrollEdge edge : {ScrollEdge::Trailing, ScrollEdge::Leading}) {
        if (!SticksOut(ItemAround(*item), *innerView_, ScrollAxis::Vertical, edge)) continue;
        ScrollToShowNow(*scrolled_, ItemAround(*item), *innerView_, ScaleY(spacing_.betweenItems), edge);
    }
}
