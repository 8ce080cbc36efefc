#include "gui/widgets/button.h"

#include "gui/framework/style.h"
#include "gui/framework/text_label.h"
#include "gui/widgets/value_text.h"

namespace {

constexpr int kLeadingGap = 2;    // Before the first of icon and text.
constexpr int kIconGap = 5;       // The second starts this far beyond the first one's width.
constexpr int kIconRoom = 9;      // Added to the widths of the two.
constexpr int kTallTextRoom = 4;  // Added to the height of a text that makes its button grow.
constexpr uint32_t kActiveAlpha = 0x14;

int Centred(int outer, int inner) { return outer / 2 - inner / 2; }

}  // namespace

CCaptionedWidget::CCaptionedWidget(CView* parent)
    : CControl{parent},
      iconView_{Create<CView>(innerView_)},
      textView_{Create<CView>(innerView_)},
      label_{Create<CTextLabel>(textView_)} {
    label_->SetFontSize(ScaleY(kDefaultTextSize));
    label_->GetView()->SetForegroundColor(styles_[Look::Normal].foreground);
    label_->GetView()->SetAutoSize(true);
    label_->GetView()->SetAutoHeight(true);
}

void CCaptionedWidget::ApplyAttributes(const AttributeList& attributes) {
    CWidget::ApplyAttributes(attributes);
    for (const Attribute& attribute : attributes) ApplyCaptionAttribute(attribute);
    ApplyFont(*label_);
    CView& labelView = *label_->GetView();
    labelView.SetSize(GetView()->GetWidth() - labelView.GetHMargin(), GetView()->GetHeight());
}

void CCaptionedWidget::ApplyCaptionAttribute(const Attribute& attribute) {
    CView& labelView = *label_->GetView();
    switch (attribute.id) {
        case Attr::TextHAlign: labelView.SetHAlign(attribute.As<Align>()); break;
        case Attr::TextVAlign: labelView.SetVAlign(attribute.As<Align>()); break;
        case Attr::AutoSize: labelView.SetAutoSize(attribute.Bool()); break;
        case Attr::TextAutoSize: textView_->SetAutoSize(attribute.Bool()); break;
        case Attr::IconSize: iconView_->SetSize(attribute.Int(), attribute.Int()); break;
        case Attr::IconLayout: iconLayout_ = attribute.As<IconLayout>(); break;
        case Attr::TextRightInset: label_->SetRightInset(attribute.Int()); break;
        case Attr::LabelBackground: labelBackground_ = attribute.Uint(); break;
        case Attr::FocusedLabelBackground: focusedLabelBackground_ = attribute.Uint(); break;
        case Attr::TextX:
            labelView.SetHMargin(attribute.Int());  // Or an alignment to the start would undo it.
            labelView.SetX(attribute.Int());
            break;
        case Attr::TextWidth:
            textWidth_ = attribute.Int();
            GetView()->SetWidth(textWidth_);
            break;
        default: break;
    }
}

void CCaptionedWidget::OnWidthChanged() {
    CWidget::OnWidthChanged();
    textView_->SetWidth(innerView_->GetWidth());
}

void CCaptionedWidget::OnHeightChanged() {
    CWidget::OnHeightChanged();
    textView_->SetHeight(innerView_->GetHeight());
}

void CCaptionedWidget::RefreshActive() {
    CWidget::RefreshActive();
    RefreshStateColours();
}

void CCaptionedWidget::FitAroundText(std::u16string_view text) {
    CView& labelView = *label_->GetView();
    // The label breaks its lines at its parent's width, which still fits the text before this one.
    labelView.SetWidth(textWidth_);
    textView_->SetWidth(textWidth_);
    label_->SetLabelText(text);
    if (iconLayout_ != IconLayout::None && styles_.HasIcon()) return PlaceIconBesideText();
    GetView()->SetWidth(labelView.GetWidth());
}

void CCaptionedWidget::PlaceIconBesideText() {
    CView& view = *GetView();
    CView& labelView = *label_->GetView();
    const int labelWidth = labelView.GetWidth();
    view.SetWidth(iconView_->GetWidth() + labelWidth + kIconRoom);
    textView_->SetWidth(labelWidth);

    const bool iconFirst = iconLayout_ == IconLayout::Left;
    iconView_->SetX(iconFirst ? kLeadingGap : labelWidth + kIconGap);
    textView_->SetX(iconFirst ? iconView_->GetWidth() + kIconGap : kLeadingGap);
    labelView.SetY(Centred(view.GetHeight(), labelView.GetHeight()));
    if (iconView_->GetHeight() < view.GetHeight()) iconView_->SetY(Centred(view.GetHeight(), iconView_->GetHeight()));
}

void CCaptionedWidget::ShowLook(Look look, raster::Color textColor, const ImageRef& icon) {
    ShowBackground(look);
    CView& labelView = *label_->GetView();
    UpdateForeground(labelView, textColor);
    if (look == Look::Normal || look == Look::Hover) {
        UpdateBackground(labelView, labelBackground_);
    } else if (look != Look::Greyed && focusedLabelBackground_ != 0) {
        UpdateBackground(labelView, focusedLabelBackground_);
    }
    if (iconLayout_ != IconLayout::None) icon.ShowOn(*iconView_);
}

void CCaptionedWidget::ShowBackground(Look look) {
    const LookStyle& style = styles_[look];
    if (style.image.IsSet()) {
        style.image.ShowOn(*textView_);
    } else if (IsOnlyActive()) {
        if (style.background != 0) UpdateBackground(*GetView(), raster::WithAlpha(style.background, kActiveAlpha));
    } else {
        if (look == Look::Normal) HideImage(*textView_);
        ApplyBackground(look);
    }
}

CButton::CButton(CView* parent) : CCaptionedWidget{parent} {
    label_->SetHAlign(Align::Center);
    SetFocusable(true);
}

void CButton::ApplyAttributes(const AttributeList& attributes) {
    CCaptionedWidget::ApplyAttributes(attributes);
    for (const Attribute& attribute : attributes) {
        switch (attribute.id) {
            case Attr::ActivateOnFocus: activateOnFocus_ = attribute.Bool(); break;
            case Attr::CommitWhenNotFocusable: commitWhenNotFocusable_ = attribute.Bool(); break;
            case Attr::ReportHover: reportHover_ = attribute.Bool(); break;
            case Attr::AutoHeight: textView_->SetAutoHeight(true); [[fallthrough]];
            case Attr::LabelAutoHeight: label_->GetView()->SetAutoSize(false); break;
            default: break;
        }
    }
    // A label that has been given its x starts there, however wide it is.
    if (FindAttribute(attributes, Attr::TextX)) label_->SetHAlign(Align::Start);
}

void CButton::SetValue(const WidgetValue& value) {
    CWidget::SetValue(value);
    if (value) SetButtonText(FormatValueAsText(value, itemClass_));
}

void CButton::SetButtonText(std::u16string_view text) {
    if (iconLayout_ == IconLayout::Above) return LayOutIconAbove(text);
    if (textView_->GetAutoSize()) return FitAroundText(text);
    iconLayout_ == IconLayout::None ? LayOutTextOnly(text) : LayOutInOwnWidth(text);
}

void CButton::LayOutIconAbove(std::u16string_view text) {
    CView& labelView = *label_->GetView();
    labelView.SetWidth(textWidth_);
    label_->SetLabelText(text);
    if (!styles_.HasIcon()) return;

    GetView()->SetSize(textWidth_, iconView_->GetHeight() + labelView.GetHeight());
    iconView_->SetPosition(Centred(textWidth_, iconView_->GetWidth()), 0);
    textView_->SetPosition(0, iconView_->GetHeight());
    textView_->SetSize(textWidth_, labelView.GetHeight());
    labelView.SetPosition(Centred(textWidth_, labelView.GetWidth()), 0);
}

void CButton::LayOutInOwnWidth(std::u16string_view text) {
    CView& labelView = *label_->GetView();
    // Measured once: the button takes the width of what it shows, and would otherwise creep with every new text.
    if (!roomForText_) roomForText_ = GetView()->GetWidth() - kIconGap - iconView_->GetWidth();
    textView_->SetWidth(*roomForText_);
    labelView.SetWidth(*roomForText_);
    label_->SetLabelText(text);
    styles_.HasIcon() ? PlaceIconBesideText() : GetView()->SetWidth(labelView.GetWidth());
}

void CButton::LayOutTextOnly(std::u16string_view text) {
    label_->SetLabelText(text);
    const int textHeight = label_->GetView()->GetHeight();
    if (GetView()->GetAutoHeight() && textHeight > GetView()->GetHeight()) {
        GetView()->SetHeight(textHeight + kTallTextRoom);
    }
}

void CButton::RefreshStateColours() {
    CWidget::RefreshStateColours();
    const bool onlyActive = IsOnlyActive();
    const Look look = onlyActive ? Look::Focused : CurrentOrPressedLook();
    ShowLook(look, onlyActive ? activeForeground_ : styles_[look].foreground, styles_[look].icon);
}

void CButton::Activate() {
    const Ref self{this};
    CommitButton();
    RefreshStateColours();
}

void CButton::CommitButton() {
    if (reportHover_) ReportPointerLeft();
    if (IsInteractive() || (IsBound() && commitWhenNotFocusable_)) Report(WidgetEventCode::Committed);
}

void CButton::OnClick(const PointerEvent&) {
    if (IsEnabled() && !activateOnFocus_) Activate();
}

void CButton::OnHover(const PointerEvent& event) {
    if (!BeginHover(event)) return;
    CComponent::OnHover(event);
    if (reportHover_) ReportPointerEntered();
}

void CButton::OnLeave(const PointerEvent& event) {
    if (!EndHover(event)) return;
    CComponent::OnLeave(event);
    if (reportHover_) ReportPointerLeft();
}

void CButton::OnFocusGained() {
    const Ref self{this};
    CWidget::OnFocusGained();
    if (!activateOnFocus_) {
        ReportIfInteractive(WidgetEventCode::FocusGained, WidgetValue::OfNumber(1));
    } else if (IsEnabled()) {
        Activate();
    }
    RefreshStateColours();
}

void CButton::OnFocusLost() {
    const Ref self{this};
    CWidget::OnFocusLost();
    hovered_ = false;
    if (reportHover_) ReportPointerLeft();
    ReportIfInteractive(WidgetEventCode::FocusLost, WidgetValue::OfNumber(0));
    RefreshStateColours();
}
