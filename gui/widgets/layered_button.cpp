#include "gui/widgets/layered_button.h"

#include "gui/framework/text_label.h"
#include "gui/widgets/value_text.h"

namespace {

constexpr int kIndicatorSize = 10;
constexpr int kIndicatorMargin = 5;
constexpr int kActionZoneWidth = 23;
constexpr uint8_t kActiveFaceAlpha = 100;

}  // namespace

CLayeredButton::CLayeredButton(CView* parent) : CCaptionedWidget{parent}, indicatorView_{Create<CView>(innerView_)} {}

void CLayeredButton::ApplyAttributes(const AttributeList& attributes) {
    CCaptionedWidget::ApplyAttributes(attributes);
    for (const Attribute& attribute : attributes) {
        switch (attribute.id) {
            case Attr::TextHAlign: label_->SetHAlign(attribute.As<Align>()); break;
            case Attr::TextVAlign: label_->SetVAlign(attribute.As<Align>()); break;
            case Attr::AutoHeight: label_->GetView()->SetAutoHeight(attribute.Bool()); break;
            case Attr::IndicatorImage: indicatorImage_ = attribute.As<uint16_t>(); break;
            case Attr::HoverIndicatorImage:
                hoverIndicatorImage_ = attribute.As<uint16_t>();
                indicatorView_->SetSize(kIndicatorSize, kIndicatorSize);
                break;
            default: break;
        }
    }
}

void CLayeredButton::SetValue(const WidgetValue& value) {
    CWidget::SetValue(value);
    if (!value) return;
    const std::u16string text = FormatValueAsText(value, itemClass_);
    textView_->GetAutoSize() ? FitAroundText(text) : label_->SetLabelText(text);
    indicatorView_->SetPosition(innerView_->GetWidth() - indicatorView_->GetWidth() - kIndicatorMargin,
                                innerView_->GetHeight() / 2 - indicatorView_->GetHeight() / 2);
}

void CLayeredButton::RefreshStateColours() {
    const Look look = IsOnlyActive() ? Look::Focused : CurrentLook();
    ShowLook(look, styles_[look].foreground, styles_[look == Look::HoverFocused ? Look::Hover : look].icon);
    const uint8_t faceAlpha = IsOnlyActive() ? kActiveFaceAlpha : raster::kOpaque;
    if (faceAlpha != textView_->GetAlpha()) textView_->SetAlpha(faceAlpha);
    if (look != Look::Greyed) RefreshIndicator();
}

void CLayeredButton::RefreshIndicator() {
    if (!hovered_ || indicatorImage_ == 0 || hoverIndicatorImage_ == 0) return HideImage(*indicatorView_);
    const ImageRef image{.file = styles_[Look::Hover].icon.file,
                         .index = overIndicator_ ? hoverIndicatorImage_ : indicatorImage_};
    image.ShowOn(*indicatorView_);
}

bool CLayeredButton::IsInActionZone(const PointerEvent& event) const {
    const int fromRight = innerView_->GetWidth() - event.x;
    return fromRight >= 0 && fromRight < kActionZoneWidth && event.y > 0 && event.y <= innerView_->GetHeight();
}

bool CLayeredButton::IsOverIndicator(const PointerEvent& event) const {
    const int fromRight = innerView_->GetWidth() - kIndicatorMargin - event.x;
    const int belowMiddle = event.y - innerView_->GetHeight() / 2;
    return fromRight >= 0 && fromRight < kIndicatorSize && belowMiddle > -kIndicatorSize / 2 &&
           belowMiddle <= kIndicatorSize;
}

void CLayeredButton::Activate() {
    const Ref self{this};
    Commit(kMainAction);
    RefreshStateColours();
}

void CLayeredButton::OnClick(const PointerEvent& event) {
    if (IsEnabled() && IsInActionZone(event)) Commit(kSideAction);
}

void CLayeredButton::OnThirdButton(const PointerEvent& event) {
    if (IsEnabled() && !IsInActionZone(event)) Activate();
}

void CLayeredButton::OnHover(const PointerEvent& event) {
    if (!IsEnabled()) return;
    overIndicator_ = IsOverIndicator(event);
    BeginHover(event) ? CComponent::OnHover(event) : RefreshIndicator();
}

void CLayeredButton::OnLeave(const PointerEvent& event) {
    overIndicator_ = false;
    if (EndHover(event)) CComponent::OnLeave(event);
}

bool CLayeredButton::OnKey(KeyActionCode action) {
    if (action == KeyActionCode::Select) return true;
    switch (GetLastKeyScan()) {
        case SCAN_F4: Commit(kMainAction); return true;
        case SCAN_DELETE: Commit(kSideAction); return true;
        default: return CWidget::OnKey(action);
    }
}

void CLayeredButton::OnFocusLost() {
    CWidget::OnFocusLost();
    overIndicator_ = false;
    RefreshStateColours();
}
