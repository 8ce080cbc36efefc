#include "gui/widgets/scroll_list_container.h"

#include <algorithm>

#include "gui/framework/deferred_updates.h"
#include "gui/framework/style.h"
#include "gui/widgets/drag_layout.h"
#include "gui/widgets/list_component.h"

class CScrollListLayout final : public CSlotLayout {
public:
    using CSlotLayout::CSlotLayout;

    void SetPlaces(size_t count, std::vector<size_t> places) {
        count_ = count;
        places_ = std::move(places);
    }

    // From the start of one item to that of the next, as the first item is long.
    int Pitch() const { return items_.empty() ? 0 : LengthOf(*items_.front()) + spacing_; }

    // Along the axis, with the leading margin at both ends. 0 for a list without items.
    int ContentLength(const CView& view) const {
        if (IsWindowed()) {
            return count_ == 0 ? 0 : start_ + static_cast<int>(count_) * Pitch() - spacing_ + start_;
        }
        const std::vector<Slot> slots = MakeSlots(view);
        return slots.empty() ? 0 : (vertical_ ? slots.back().rect.bottom : slots.back().rect.right) + start_;
    }

private:
    // Until the owner has given each made item its place, they lie one after another.
    bool IsWindowed() const { return !places_.empty() && places_.size() == items_.size(); }

    int LengthOf(const CView& item) const { return vertical_ ? item.GetHeight() : item.GetWidth(); }

    // Across the axis an item stays where its style put it, which a drag must not change.
    std::vector<Slot> MakeSlots(const CView&) const override {
        std::vector<Slot> slots;
        const bool windowed = IsWindowed();
        const int pitch = Pitch();
        int position = start_;
        for (size_t i = 0; i < items_.size(); ++i) {
            CView* item = items_[i];
            if (!item->IsVisible()) continue;
            if (windowed) position = start_ + static_cast<int>(places_[i]) * pitch;
            const int x = vertical_ ? item->GetX() : position;
            const int y = vertical_ ? position : item->GetY();
            slots.push_back({item, raster::IntRect::At(x, y, item->GetWidth(), item->GetHeight())});
            position += LengthOf(*item) + spacing_;
        }
        return slots;
    }

    void PlaceChildren(CView& view) override {
        for (CView* item : items_) SetDragAxis(*item, vertical_ ? DragAxis::Vertical : DragAxis::Horizontal);
        CSlotLayout::PlaceChildren(view);
    }

    raster::IntRect DragBounds(const CView& view, const raster::IntRect& home) const override {
        const int end = ContentLength(view) - start_;
        return vertical_ ? raster::IntRect{home.left, start_, home.right, end}
                         : raster::IntRect{start_, home.top, end, home.bottom};
    }

    size_t count_ = 0;
    std::vector<size_t> places_;  // Of each entry of items_, while the list is windowed.
};

namespace {

// A setter lays the children out again even for the same value, and would wake the listener that called it.
void Resize(CView& view, int width, int height) {
    if (view.GetWidth() != width) view.SetWidth(width);
    if (view.GetHeight() != height) view.SetHeight(height);
}

}  // namespace

CScrollListContainer::CScrollListContainer(CView* parent)
    : CWidget{parent},
      list_{Create<CListComponent>(innerView_, DragAxis::Both)},
      rowsView_{Create<CView>(list_->GetView())},
      layout_{rowsView_->CreateLayout<CScrollListLayout>(*this)} {
    list_->AddItem(*rowsView_);
    Watch(*rowsView_, kLayoutChanged, *this, [this] { FitViews(); });
    Watch(*rowsView_, kXChanged | kYChanged, *this, [this] { TellWindowWatcher(); });
    Watch(*innerView_, kWidthChanged | kHeightChanged, *this, [this] { TellWindowWatcher(); });
}

void CScrollListContainer::SetItemPlaces(size_t count, std::vector<size_t> places) {
    layout_->SetPlaces(count, std::move(places));
    layout_->Arrange(*rowsView_);
    FitViews();
}

int CScrollListContainer::GetItemPitch() const { return layout_->Pitch(); }

int CScrollListContainer::GetItemsStart() const { return layout_->GetStart(); }

void CScrollListContainer::TellWindowWatcher() {
    if (windowWatcher_) windowWatcher_();
}

void CScrollListContainer::ApplyAttributes(const AttributeList& attributes) {
    CWidget::ApplyAttributes(attributes);
    axis_ = ApplyOrientation(*layout_);
    layout_->Arrange(*rowsView_);
    FitViews();
}

void CScrollListContainer::OnWidthChanged() { FitViews(); }

void CScrollListContainer::OnHeightChanged() { FitViews(); }

void CScrollListContainer::FitViews() {
    const bool vertical = axis_ == ScrollAxis::Vertical;
    const bool horizontal = axis_ == ScrollAxis::Horizontal;
    const int width = GetView()->GetWidth() + (vertical ? spacing_.extraBreadth : 0);
    const int height = GetView()->GetHeight() + (horizontal ? spacing_.extraBreadth : 0);
    const int length = layout_->ContentLength(*rowsView_);
    Resize(*innerView_, width, height);
    Resize(*list_->GetView(), width, height);
    Resize(*rowsView_, horizontal ? length : width, vertical ? length : height);
}

void CScrollListContainer::ResetScrollList() {
    FinishScroll();
    list_->StopGlide();
    layout_->Arrange(*rowsView_);
    rowsView_->SetPosition(0, 0);
    // Listeners hear of the move only after the handler that asked for it; the pointer may look for what lies under it
    // before, as after a click.
    TellWindowWatcher();
}

ItemOrder CScrollListContainer::GetOrder() const {
    ItemOrder order;
    for (const CView* item : layout_->GetItems()) order.push_back(static_cast<uint16_t>(item->GetId()));
    return order;
}

void CScrollListContainer::SetValue(const WidgetValue& value) {
    CWidget::SetValue(value);
    // A refresh may bring the ids in the order of before a drag. Handing them out anew would rename the items.
    const ItemOrder ids = value.Order();
    if (std::ranges::is_permutation(ids, GetOrder())) return;
    const auto items = layout_->GetItems();
    for (size_t i = 0; i < std::min(ids.size(), items.size()); ++i) items[i]->SetId(ids[i]);
}

void CScrollListContainer::OnRelease(const PointerEvent&) {
    if (layout_->GetItems().empty()) return;
    layout_->Drop(*rowsView_);
    Report(WidgetEventCode::Committed, WidgetValue::OfOrder(GetOrder()));
}

bool CScrollListContainer::OnKey(KeyActionCode action) {
    const Ref self{this};
    switch (action) {
        case KeyActionCode::Left:
        case KeyActionCode::Up: Step(Direction::Backward); return true;
        case KeyActionCode::Right:
        case KeyActionCode::Down: Step(Direction::Forward); return true;
        case KeyActionCode::Home: return FocusChainEnd(FocusStep::FirstEnabled);
        case KeyActionCode::End: return FocusChainEnd(FocusStep::LastEnabled);
        default: return false;
    }
}

void CScrollListContainer::Step(Direction direction) {
    if (!GetView()->GetFocusLink()) return;
    const bool forward = direction == Direction::Forward;
    CView* target = FindBesideFocus(direction);
    if (!target) return GetView()->PostEvent(forward ? ViewEvent::NavigateDown : ViewEvent::NavigateUp);
    Reveal(target, forward ? ScrollEdge::Trailing : ScrollEdge::Leading);
    GetEventLoop().SetFocusView(target);
}

bool CScrollListContainer::FocusChainEnd(FocusStep end) {
    CView* target = GetFocusChain().Navigate(end);
    if (!target) return false;
    end == FocusStep::FirstEnabled ? Reveal(rowsView_->GetFirstChild(), ScrollEdge::Leading)
                                   : Reveal(target, ScrollEdge::Trailing);
    GetEventLoop().SetFocusView(target);
    return true;
}

void CScrollListContainer::Reveal(const CView* item, ScrollEdge edge) {
    FinishScroll();
    if (!axis_ || !rowsView_->Holds(item) || !SticksOut(*item, *innerView_, *axis_, edge)) return;
    const int margin = axis_ == ScrollAxis::Vertical ? ScaleY(spacing_.betweenItems) : ScaleX(spacing_.betweenItems);
    list_->StopGlide();
    ScrollToShow(*rowsView_, *item, *innerView_, margin, *axis_, edge);
}

void CScrollListContainer::OnEvent(ViewEvent event) {
    const bool vertical = axis_ == ScrollAxis::Vertical;
    switch (event) {
        case ViewEvent::FocusGained: RememberFocusedChild(); return GetView()->CycleActiveChild();
        case ViewEvent::FocusLost: return;
        case ViewEvent::NavigateLeft:
        case ViewEvent::NavigateRight:
            if (vertical) break;
            OnKey(*KeyOf(event));
            return;
        case ViewEvent::NavigateUp:
        case ViewEvent::NavigateDown:
        case ViewEvent::PageUp:
        case ViewEvent::PageDown:
        case ViewEvent::Home:
        case ViewEvent::End:
            if (!vertical) break;
            OnKey(*KeyOf(event));
            return;
        default: break;
    }
    GetView()->PostEvent(event);
}
