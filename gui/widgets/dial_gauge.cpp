#include "gui/widgets/dial_gauge.h"

#include <algorithm>

#include "gui/framework/text_label.h"
#include "gui/widgets/value_text.h"

namespace {

constexpr int kFullScale = 900;
constexpr int kFullTurn = 360;
// The needle pictures and the first tick point upward, a quarter turn before the angle 0.
constexpr int kUpToRight = 90;
constexpr int kTickStep = 6;
constexpr int kMajorTickStep = 30;
constexpr int kNeedlePivot = 100;
constexpr float kScaleRatio = 0.8f;
constexpr float kLabelPosition = 0.57f;
constexpr float kNumberDrop = 20;
constexpr float kUnitBaseline = 80;

struct TickStyle {
    float width;
    float length;
    raster::Color color;
};

constexpr raster::Color kInk = 0xFF404040;
constexpr TickStyle kMajorTick{3, 8, 0xFFD06515};
constexpr TickStyle kMinorTick{2, 5, kInk};
constexpr int kNumberSize = 10;
constexpr int kUnitSize = 12;

// The dial's own picture, then the needles'.
constexpr ImageAttributes kPictureAttributes[] = {
    {Attr::DialImageByFile, Attr::DialImageFile, Attr::DialImage},
    {Attr::FirstNeedleImageByFile, Attr::FirstNeedleImageFile, Attr::FirstNeedleImage},
    {Attr::SecondNeedleImageByFile, Attr::SecondNeedleImageFile, Attr::SecondNeedleImage},
};

raster::Paint CentredText(int size) {
    return {.color = kInk, .antiAlias = true, .textSize = size, .textAlign = raster::TextAlign::Center};
}

}  // namespace

CLineChart::CLineChart(CView* parent)
    : CWidget{parent},
      needles_{Create<CView>(innerView_), Create<CView>(innerView_)},
      label_{Create<CTextLabel>(innerView_)} {
    for (CView* needle : needles_) {
        needle->SetPivotX(kNeedlePivot);
        needle->SetPivotY(kNeedlePivot);
    }
    label_->GetView()->SetAutoSize(true);
    label_->GetView()->SetForegroundColor(kInk);
    label_->SetHAlign(Align::Center);
    label_->SetLabelText(u"0");
}

void CLineChart::ApplyAttributes(const AttributeList& attributes) {
    CWidget::ApplyAttributes(attributes);
    CView* const views[] = {GetView(), needles_[0], needles_[1]};
    for (size_t i = 0; i < std::size(views); ++i) {
        ImageRef picture;
        for (const Attribute& attribute : attributes) picture.Take(attribute, kPictureAttributes[i]);
        picture.ShowOn(*views[i]);
    }
    if (const Attribute* start = FindAttribute(attributes, Attr::StartAngle)) startAngle_ = start->As<int16_t>();
    if (const Attribute* end = FindAttribute(attributes, Attr::EndAngle)) endAngle_ = end->As<int16_t>();
    GetView()->SetNeedsRender();
}

void CLineChart::SetUnitText(std::u16string_view text) {
    unit_ = text;
    GetView()->SetNeedsRender();
}

void CLineChart::SetValue(const WidgetValue& value) {
    CWidget::SetValue(value);
    const auto reading = static_cast<uint16_t>(value.Number());
    const double angle = startAngle_ + static_cast<double>(endAngle_ - startAngle_) * reading / kFullScale + kUpToRight;
    for (CView* needle : needles_) needle->SetRotation(static_cast<int>(angle));

    const auto* range = IsSignedNumber(itemClass_) ? std::get_if<NumberRange>(&data_) : nullptr;
    const DisplayForm form = range ? range->form : DisplayForm::SignedDecimal;
    label_->SetLabelText(FormatValueAsText(WidgetValue::OfNumber(reading), itemClass_, form));
}

void CLineChart::OnWidthChanged() {
    CWidget::OnWidthChanged();
    for (CView* needle : needles_) needle->SetWidth(innerView_->GetWidth());
    label_->GetView()->SetX(Interpolate(0, innerView_->GetWidth(), kLabelPosition));
}

void CLineChart::OnHeightChanged() {
    CWidget::OnHeightChanged();
    for (CView* needle : needles_) needle->SetHeight(innerView_->GetHeight());
    label_->GetView()->SetY(Interpolate(0, innerView_->GetHeight(), kLabelPosition));
}

void CLineChart::OnPaint(raster::Canvas& canvas) {
    const raster::Point centre{static_cast<float>(GetView()->GetWidth() / 2),
                               static_cast<float>(GetView()->GetHeight() / 2)};
    for (int degrees = 0; degrees <= std::min(endAngle_ - startAngle_, kFullTurn); degrees += kTickStep) {
        canvas.Save();
        canvas.Rotate(static_cast<float>(kUpToRight + startAngle_ + degrees), centre);
        PaintTick(canvas, degrees);
        canvas.Restore();
    }
    canvas.DrawText(unit_, {centre.x, kUnitBaseline}, CentredText(kUnitSize));
}

// Draws at the top of the dial, which the canvas has turned into place.
void CLineChart::PaintTick(raster::Canvas& canvas, int degreesFromStart) const {
    const bool major = degreesFromStart % kMajorTickStep == 0;
    const TickStyle& tick = major ? kMajorTick : kMinorTick;
    const auto x = static_cast<float>(GetView()->GetWidth() / 2);
    const float top = static_cast<float>(GetView()->GetHeight()) * (1 - kScaleRatio) / 2;
    canvas.DrawLine({x, top}, {x, top + tick.length},
                    {.color = tick.color, .antiAlias = true, .strokeWidth = tick.width});

    // Zero gets no number, and nor does the end of a full turn, which falls on it.
    if (!major || degreesFromStart % kFullTurn == 0) return;
    const int number = kFullScale * degreesFromStart / (endAngle_ - startAngle_);
    canvas.DrawText(IntToDecimalString(number), {x, top + tick.length + kNumberDrop}, CentredText(kNumberSize));
}
