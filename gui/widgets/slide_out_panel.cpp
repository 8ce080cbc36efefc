#include "gui/widgets/slide_out_panel.h"

#include "gui/framework/layout.h"

namespace {

constexpr uint32_t kSlideMs = 700;
constexpr int kCornerSize = 20;

}  // namespace

CScrollContainer::CScrollContainer(CView* parent)
    : CWidget{parent},
      panelView_{Create<CView>(innerView_)},
      layout_{panelView_->CreateLayout<CLinearLayout>()},
      slide_{kSlideMs, EaseInCubic, [this](double eased) { SlideStep(eased); }} {
    slide_.onEnded = [this] { EndSlide(); };
    panelView_->SetVisible(false);
}

void CScrollContainer::ApplyAttributes(const AttributeList& attributes) {
    CWidget::ApplyAttributes(attributes);
    ApplyOrientation(*layout_);
    styles_[Look::Normal].image.ShowOn(*panelView_);
    layout_->Arrange(*panelView_);
}

void CScrollContainer::OnHover(const PointerEvent& event) {
    const bool inCorner = event.x >= GetView()->GetWidth() - kCornerSize && event.y <= kCornerSize;
    if (inCorner && !open_ && !slide_.IsRunning()) StartSlide(true);
}

void CScrollContainer::OnLeave(const PointerEvent& event) {
    const bool toTheLeft = event.target && event.x + event.target->GetScreenX() < GetView()->GetScreenX();
    if (toTheLeft && open_ && !slide_.IsRunning()) StartSlide(false);
}

void CScrollContainer::StartSlide(bool open) {
    open_ = open;
    homeX_ = GetView()->GetX();
    slide_.StartAnimation();
    for (CView& child : panelView_->Children()) GetEventLoop().RegisterFocusable(&child, open);
}

void CScrollContainer::SlideStep(double eased) {
    const int outside = homeX_ + GetView()->GetWidth();
    GetView()->SetX(open_ ? Interpolate(outside, homeX_, eased) : Interpolate(homeX_, outside, eased));
    for (CView* view : {GetView(), panelView_}) {
        if (!view->IsVisible()) view->SetVisible(true);
    }
}

void CScrollContainer::EndSlide() {
    GetView()->SetX(homeX_);
    if (open_) return;
    GetView()->SetVisible(false);
    panelView_->SetVisible(false);
}

bool CScrollContainer::OnKey(KeyActionCode action) {
    if (action != KeyActionCode::Up && action != KeyActionCode::Down) return false;
    return MoveFocus(action == KeyActionCode::Down ? Direction::Forward : Direction::Backward, false);
}

void CScrollContainer::OnEvent(ViewEvent event) {
    if (event == ViewEvent::FocusGained) return RememberFocusedChild();
    const bool upOrDown = event == ViewEvent::NavigateUp || event == ViewEvent::NavigateDown;
    if (!upOrDown || !OnKey(*KeyOf(event))) GetView()->PostEvent(event);
}

void CScrollContainer::OnWidthChanged() {
    CWidget::OnWidthChanged();
    panelView_->SetWidth(innerView_->GetWidth());
}

void CScrollContainer::OnHeightChanged() {
    CWidget::OnHeightChanged();
    panelView_->SetHeight(innerView_->GetHeight());
}
