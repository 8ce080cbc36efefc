#include "gui/widgets/slider.h"

#include <algorithm>

namespace {

constexpr int kRim = 1;
constexpr uint32_t kFull = 100;
constexpr raster::Color kBarColor = 0xFFF08040;

}  // namespace

CSlider::CSlider(CView* parent) : CWidget{parent}, barView_{Create<CView>(innerView_)}, barColor_{kBarColor} {
    barView_->SetPosition(kRim, kRim);
    barView_->SetWidth(2 * kRim);
    GetView()->SetBackgroundColor(raster::kWhite);
}

void CSlider::SetProgress(uint32_t done, uint32_t total) {
    const auto percent = std::min<uint64_t>(uint64_t{done} * kFull / (total != 0 ? total : kFull), kFull);
    const int room = std::max(GetView()->GetWidth() - 2 * kRim, 0);
    barView_->SetWidth(static_cast<int>(static_cast<uint64_t>(room) * percent / kFull));
    UpdateBackground(*barView_, barColor_);
}

void CSlider::ApplyAttributes(const AttributeList& attributes) {
    CWidget::ApplyAttributes(attributes);
    UpdateBackground(*barView_, styles_[Look::Normal].background);
    if (const Attribute* color = FindAttribute(attributes, Attr::Foreground)) barColor_ = color->Uint();
}

void CSlider::SetValue(const WidgetValue& value) {
    CWidget::SetValue(value);
    if (value) SetProgress(static_cast<uint32_t>(value.Number()), kFull);
}

void CSlider::SetVisualState(VisualState state) {
    CWidget::SetVisualState(state);
    const raster::Color greyed = styles_[Look::Greyed].background;
    if (state == VisualState::Greyed && greyed != 0) UpdateBackground(*barView_, greyed);
}

void CSlider::OnWidthChanged() {
    CWidget::OnWidthChanged();
    barView_->SetWidth(innerView_->GetWidth() - kRim);
}

void CSlider::OnHeightChanged() {
    CWidget::OnHeightChanged();
    barView_->SetHeight(innerView_->GetHeight() - 2 * kRim);
}
