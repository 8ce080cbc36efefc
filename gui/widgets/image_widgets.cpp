#include "gui/widgets/image_widgets.h"

#include "gui/framework/style.h"
#include "gui/framework/text_label.h"

namespace {

constexpr int kCaptionSize = 9;
constexpr int kCaptionWidth = 50;
constexpr int kCaptionRightBias = 3;

}  // namespace

CStateImage::CStateImage(CView* parent)
    : CControl{parent}, baseLayer_{Create<CView>(innerView_)}, hoverLayer_{Create<CView>(innerView_)} {}

void CStateImage::ApplyAttributes(const AttributeList& attributes) {
    CWidget::ApplyAttributes(attributes);
    hoverLayer_->SetAlpha(styles_[Look::Hover].image.IsSet() ? raster::kOpaque : 0);
    UpdateBackground(*baseLayer_, styles_[Look::Normal].background);
}

void CStateImage::RefreshStateColours() {
    const bool greyed = CurrentLook() == Look::Greyed;
    styles_[greyed ? Look::Greyed : Look::Normal].image.ShowOn(*baseLayer_);
    hovered_ && !greyed ? styles_[Look::Hover].image.ShowOn(*hoverLayer_) : HideImage(*hoverLayer_);
}

void CStateImage::OnWidthChanged() {
    CWidget::OnWidthChanged();
    for (CView* layer : {baseLayer_, hoverLayer_}) layer->SetWidth(innerView_->GetWidth());
}

void CStateImage::OnHeightChanged() {
    CWidget::OnHeightChanged();
    for (CView* layer : {baseLayer_, hoverLayer_}) layer->SetHeight(innerView_->GetHeight());
}

CImageLabel::CImageLabel(CView* parent) : CStateImage{parent}, label_{Create<CTextLabel>(baseLayer_)} {}

void CImageLabel::ApplyAttributes(const AttributeList& attributes) {
    CStateImage::ApplyAttributes(attributes);
    for (const Attribute& attribute : attributes) {
        if (attribute.id == Attr::LabelX) labelX_ = attribute.Int();
        if (attribute.id == Attr::LabelY) labelY_ = attribute.Int();
    }
    label_->SetFontSize(textSize_ != 0 ? textSize_ : ScaleY(kCaptionSize));
    label_->SetHAlign(Align::Center);
    CView& labelView = *label_->GetView();
    UpdateBackground(labelView, styles_[Look::Normal].background);
    labelView.SetAutoSize(true);
    labelView.SetWidth(kCaptionWidth);
    labelView.SetForegroundColor(raster::kWhite);
}

void CImageLabel::SetValue(const WidgetValue& value) {
    CWidget::SetValue(value);
    if (!value.IsText()) return;
    label_->SetLabelText(value.Text());
    CView& labelView = *label_->GetView();
    if (labelX_ != kCentred || labelY_ != kCentred) return labelView.SetPosition(labelX_, labelY_);
    labelView.SetPosition((innerView_->GetWidth() - kCaptionRightBias) / 2 - labelView.GetWidth() / 2,
                          innerView_->GetHeight() / 2 - labelView.GetHeight() / 2);
}

void CImageButton::SetSelected(bool selected) {
    selected_ = selected;
    RefreshStateColours();
}

void CImageButton::ShowPictureOf(Look look, CView& layer) const {
    ImageRef{.file = styles_[Look::Normal].image.file, .index = styles_[look].image.index}.ShowOn(layer);
}

void CImageButton::RefreshStateColours() {
    const Look look = CurrentOrPressedLook();
    const Look atRest = selected_ ? Look::Hover : Look::Normal;
    if (look == Look::Focused && selected_) {
        ShowPictureOf(atRest, *baseLayer_);
        return ShowPictureOf(Look::Focused, *hoverLayer_);
    }
    HideImage(*hoverLayer_);
    if (look == Look::Normal || look == Look::Greyed) {
        ShowPictureOf(atRest, *baseLayer_);
    } else if (look == Look::Focused || styles_[Look::Hover].image.IsSet()) {
        ShowPictureOf(selected_ ? Look::HoverFocused : Look::Focused, *baseLayer_);
    }
}

void CImageButton::Activate() {
    const Ref self{this};
    CommitNoValue();
    RefreshStateColours();
}

void CImageButton::OnClick(const PointerEvent&) {
    if (IsEnabled()) Activate();
}
