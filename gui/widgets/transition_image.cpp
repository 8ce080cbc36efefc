#include "gui/widgets/transition_image.h"

namespace {

constexpr uint32_t kTransitionMs = 400;

}  // namespace

CTransitionImage::CTransitionImage(CView* parent)
    : CControl{parent},
      lowerLayer_{Create<CView>(innerView_)},
      upperLayer_{Create<CView>(innerView_)},
      animation_{kTransitionMs, EaseLinear, [this](double progress) { Step(progress); }} {
    animation_.onEnded = [this] { ComeToRest(); };
}

void CTransitionImage::ApplyAttributes(const AttributeList& attributes) {
    CWidget::ApplyAttributes(attributes);
    HideImage(*GetView());
    styles_[Look::Normal].image.ShowOn(*upperLayer_);
    styles_[Look::Normal].image.LoadInto(*lowerLayer_);
}

void CTransitionImage::SetTransitionImage(uint16_t index) {
    styles_[Look::Normal].image.index = index;
    styles_[Look::Normal].image.ShowOn(*upperLayer_);
}

void CTransitionImage::SetOutgoingImage(uint16_t index) {
    ImageRef{.file = styles_[Look::Normal].image.file, .index = index}.LoadInto(*lowerLayer_);
}

void CTransitionImage::StartTransition() {
    ComeToRest();
    upperLayer_->SetShowImage(true);
    lowerLayer_->SetShowImage(true);
    Step(0);  // Otherwise the new picture would flash up in its final place for one pass.
    animation_.StartAnimation();
}

void CTransitionImage::Step(double progress) {
    if (mode_ == TransitionMode::Slide) {
        lowerLayer_->SetAlpha(static_cast<uint8_t>(raster::kOpaque - Interpolate(0, raster::kOpaque, progress)));
        upperLayer_->SetX(Interpolate(innerView_->GetWidth(), 0, progress));
    } else {
        lowerLayer_->SetAlpha(0);
        upperLayer_->SetWidth(Interpolate(0, innerView_->GetWidth(), progress));
    }
}

void CTransitionImage::ComeToRest() {
    HideImage(*lowerLayer_);
    upperLayer_->SetX(0);
    upperLayer_->SetWidth(innerView_->GetWidth());
}

void CTransitionImage::RefreshStateColours() {
    if (GetVisualState() != VisualState::Greyed && !hovered_) styles_[Look::Normal].image.ShowOn(*upperLayer_);
}

void CTransitionImage::OnClick(const PointerEvent&) {
    if (IsEnabled() && IsBound()) Report(WidgetEventCode::Committed);
}

void CTransitionImage::OnWidthChanged() {
    CWidget::OnWidthChanged();
    for (CView* layer : {lowerLayer_, upperLayer_}) layer->SetWidth(innerView_->GetWidth());
}

void CTransitionImage::OnHeightChanged() {
    CWidget::OnHeightChanged();
    for (CView* layer : {lowerLayer_, upperLayer_}) layer->SetHeight(innerView_->GetHeight());
}
