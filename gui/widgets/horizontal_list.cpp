#include "gui/widgets/horizontal_list.h"

#include "gui/framework/layout.h"
#include "gui/framework/style.h"
#include "gui/widgets/list_component.h"

CHorizontalListContainer::CHorizontalListContainer(CView* parent)
    : CWidget{parent},
      list_{Create<CListComponent>(innerView_, DragAxis::Both)},
      rowsView_{Create<CView>(list_->GetView())},
      layout_{rowsView_->CreateLayout<CLinearLayout>()} {
    SetClassTag(ClassTagOf<CHorizontalListContainer>());
    rowsView_->SetAutoSize(true);
    list_->AddItem(*rowsView_);
}

void CHorizontalListContainer::ApplyAttributes(const AttributeList& attributes) {
    CWidget::ApplyAttributes(attributes);
    for (const Attribute& attribute : attributes) {
        if (attribute.id == Attr::ActivateItemOnFocus) activateOnFocus_ = attribute.Bool();
        if (attribute.id == Attr::NoWrap) noWrap_ = attribute.Bool();
    }
    layout_->SetStart(ScaleX(spacing_.leadingMargin));
    layout_->SetSpacing(ScaleX(spacing_.betweenItems));
    layout_->Arrange(*rowsView_);
}

void CHorizontalListContainer::OnWidthChanged() {
    CWidget::OnWidthChanged();
    list_->GetView()->SetWidth(innerView_->GetWidth());
}

void CHorizontalListContainer::OnHeightChanged() {
    CWidget::OnHeightChanged();
    rowsView_->SetHeight(innerView_->GetHeight());
    list_->GetView()->SetHeight(innerView_->GetHeight());
}

bool CHorizontalListContainer::OnKey(KeyActionCode action) {
    const Ref self{this};
    switch (action) {
        case KeyActionCode::Left:
        case KeyActionCode::Up: return Step(Direction::Backward);
        case KeyActionCode::Right:
        case KeyActionCode::Down: return Step(Direction::Forward);
        case KeyActionCode::Home: Reveal(rowsView_->GetFirstChild()); return FocusChainEnd(FocusStep::FirstEnabled);
        case KeyActionCode::End: return FocusChainEnd(FocusStep::LastEnabled);
        default: return false;
    }
}

void CHorizontalListContainer::OnEvent(ViewEvent event) {
    if (event == ViewEvent::NavigateLeft || event == ViewEvent::NavigateRight) {
        OnKey(*KeyOf(event));
    } else if (event == ViewEvent::FocusGained) {
        RememberFocusedChild();
        GetView()->CycleActiveChild();
    } else {
        GetView()->PostEvent(event);
    }
}

bool CHorizontalListContainer::Step(Direction direction) {
    if (!GetView()->GetFocusLink()) return false;
    Ref<CView> target = FindBesideFocus(direction);
    if (!target && !noWrap_) target = FindFromEnd(direction);
    if (!target) {
        // A setup page hands the event straight back, so it must not go up a second time.
        if (noWrap_ && direction == Direction::Backward && !std::exchange(passingUp_, true)) {
            GetView()->PostEvent(ViewEvent::NavigateLeft);
            passingUp_ = false;
        }
        return false;
    }
    Reveal(target.Get());
    GetEventLoop().SetFocusView(target.Get());
    if (activateOnFocus_) target->OnKey(KeyActionCode::Select);
    return true;
}

bool CHorizontalListContainer::FocusChainEnd(FocusStep end) {
    CView* target = GetFocusChain().Navigate(end);
    if (!target) return false;
    Reveal(target);
    GetEventLoop().SetFocusView(target);
    return true;
}

void CHorizontalListContainer::Reveal(const CView* item) {
    if (!item || !rowsView_->Holds(item)) return;
    FinishScroll();
    for (const ScrollEdge edge : {ScrollEdge::Leading, ScrollEdge::Trailing}) {
        if (!SticksOut(*item, *innerView_, ScrollAxis::Horizontal, edge)) continue;
        list_->StopGlide();
        ScrollToShow(*rowsView_, *item, *innerView_, ScaleX(spacing_.betweenItems), ScrollAxis::Horizontal, edge);
    }
}
