#include "gui/widgets/switch.h"

#include "gui/framework/style.h"
#include "gui/framework/text_label.h"

namespace {

constexpr int kLegendSize = 14;
constexpr raster::Color kLegendColor = 0xFF1CECFE;

struct FaceAttributes {
    ImageAttributes on;
    ImageAttributes off;
};

// In the order of Look.
constexpr FaceAttributes kFaceAttributes[kLookCount] = {
    {{Attr::OnImageByFile, Attr::OnImageFile, Attr::OnImage},
     {Attr::OffImageByFile, Attr::OffImageFile, Attr::OffImage}},
    {{Attr::FocusedOnImageByFile, Attr::FocusedOnImageFile, Attr::FocusedOnImage},
     {Attr::FocusedOffImageByFile, Attr::FocusedOffImageFile, Attr::FocusedOffImage}},
    {{Attr::GreyedOnImageByFile, Attr::GreyedOnImageFile, Attr::GreyedOnImage},
     {Attr::GreyedOffImageByFile, Attr::GreyedOffImageFile, Attr::GreyedOffImage}},
    {{Attr::HoverOnImageByFile, Attr::HoverOnImageFile, Attr::HoverOnImage},
     {Attr::HoverOffImageByFile, Attr::HoverOffImageFile, Attr::HoverOffImage}},
    {{Attr::HoverFocusedOnImageByFile, Attr::HoverFocusedOnImageFile, Attr::HoverFocusedOnImage},
     {Attr::HoverFocusedOffImageByFile, Attr::HoverFocusedOffImageFile, Attr::HoverFocusedOffImage}},
};

}  // namespace

CSwitch::CSwitch(CView* parent)
    : CControl{parent},
      switchView_{Create<CView>(innerView_)},
      legends_{Create<CTextLabel>(switchView_), Create<CTextLabel>(switchView_)} {
    for (CTextLabel* legend : legends_) {
        legend->SetFontSize(ScaleY(kLegendSize));
        legend->SetHAlign(Align::Center);
        legend->GetView()->SetForegroundColor(kLegendColor);
    }
}

void CSwitch::ApplyAttributes(const AttributeList& attributes) {
    CWidget::ApplyAttributes(attributes);
    for (const Attribute& attribute : attributes) {
        if (attribute.id == Attr::LegendKind) legendKind_ = attribute.As<LegendKind>();
        for (size_t look = 0; look < kLookCount; ++look) {
            faces_[look].on.Take(attribute, kFaceAttributes[look].on);
            faces_[look].off.Take(attribute, kFaceAttributes[look].off);
        }
    }
    for (CTextLabel* legend : legends_) legend->GetView()->SetVisible(legendKind_ != LegendKind::None);
    MakeLegends(u"On", u"Off");
    RefreshStateColours();
}

void CSwitch::SetValue(const WidgetValue& value) {
    CWidget::SetValue(value);
    if (value) on_ = value.Number() != 0;
    MakeLegends(u"ON", u"OFF");
    RefreshStateColours();
}

void CSwitch::MakeLegends(std::u16string_view on, std::u16string_view off) {
    const auto [left, right] = legends_;
    if (legendKind_ == LegendKind::None || !left->GetText().empty()) return;
    left->SetLabelText(legendKind_ == LegendKind::OnOff ? on : u"PWM");
    right->SetLabelText(legendKind_ == LegendKind::OnOff ? off : u"DC");
}

void CSwitch::RefreshStateColours() {
    const Look look = CurrentOrPressedLook();
    // A look without pictures of its own must still show the right state.
    const Face& ownFace = faces_[static_cast<size_t>(look)];
    const Face& face = ownFace.on.IsSet() && ownFace.off.IsSet() ? ownFace : faces_[static_cast<size_t>(Look::Normal)];
    (on_ ? face.on : face.off).ShowOn(*switchView_);
    for (CTextLabel* legend : legends_) UpdateForeground(*legend->GetView(), styles_[look].foreground);
}

void CSwitch::Activate() { CommitSwitch(!on_); }

void CSwitch::CommitSwitch(bool requested) {
    if (GetView()->GetFocusable()) Report(WidgetEventCode::Committed, WidgetValue::OfNumber(requested));
}

void CSwitch::OnClick(const PointerEvent& event) {
    const int middle = GetView()->GetWidth() / 2;
    if (IsEnabled() && (on_ ? event.x > middle : event.x < middle)) Activate();
}

void CSwitch::OnHover(const PointerEvent& event) {
    if (BeginHover(event)) ReportPointerEntered();
}

void CSwitch::OnLeave(const PointerEvent& event) {
    if (EndHover(event)) ReportPointerLeft();
}

void CSwitch::OnWidthChanged() {
    CWidget::OnWidthChanged();
    const int width = innerView_->GetWidth();
    switchView_->SetWidth(width);
    for (CTextLabel* legend : legends_) legend->GetView()->SetWidth(width / 2);
    legends_.back()->GetView()->SetX(width / 2);
}

void CSwitch::OnHeightChanged() {
    CWidget::OnHeightChanged();
    switchView_->SetHeight(innerView_->GetHeight());
    for (CTextLabel* legend : legends_) legend->GetView()->SetHeight(innerView_->GetHeight());
}
