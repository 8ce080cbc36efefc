#include "gui/widgets/fan_curve_chart.h"

#include "gui/framework/compositor.h"
#include "gui/framework/style.h"
#include "gui/widgets/fan_chart_layout.h"

namespace {

constexpr float kCurveWidth = 2;
constexpr raster::Color kPresetColour = 0xFF1CECFE;
constexpr raster::Color kSavedColour = 0xFFCCCCCC;
constexpr raster::Color kLiveColour = 0xFFFF0000;

}  // namespace

CFanCurveChart::CFanCurveChart(CView* parent)
    : CWidget{parent}, plotView_{Create<CView>(innerView_)}, layout_{plotView_->CreateLayout<CFanChartLayout>(*this)} {}

void CFanCurveChart::ApplyAttributes(const AttributeList& attributes) {
    CWidget::ApplyAttributes(attributes);
    for (const Attribute& attribute : attributes) {
        if (attribute.id == Attr::PlotX) plotX_ = attribute.Int();
        if (attribute.id == Attr::PlotY) plotY_ = attribute.Int();
        if (attribute.id == Attr::FanProfile && attribute.Pointer<FanProfile>())
            SetProfile(*attribute.Pointer<FanProfile>());
    }
    ApplyMarginsAndGaps(*layout_);
    layout_->Arrange(*plotView_);
}

void CFanCurveChart::SetProfile(const FanProfile& profile) {
    profile_ = profile;
    controlType_ = profile.controlType;
    SetFanOff(profile.stops != 0);
}

void CFanCurveChart::SetFanOff(bool off) {
    fanOff_ = off;
    GetView()->SetNeedsRender();
}

void CFanCurveChart::SetFanChartMode(FanMode mode) {
    mode_ = mode;
    layout_->SetDraggable(mode == FanMode::Manual);
    GetView()->SetNeedsRender();
}

FanCurve CFanCurveChart::GetFanChartPoints() const { return layout_->GetPoints(); }

void CFanCurveChart::SetFanChartPoints(const FanCurve& points) {
    layout_->SetPoints(points);
    GetView()->SetNeedsRender();
}

void CFanCurveChart::SaveFanChartPoints() {
    profile_.manual = GetFanChartPoints();
    profile_.stops = fanOff_;
    profile_.controlType = controlType_;
    if (mode_ == FanMode::Manual) modified_ = false;
    GetView()->SetNeedsRender();
}

void CFanCurveChart::RestoreFanChartPoints() {
    if (mode_ != FanMode::Manual) return;
    SetFanChartPoints(profile_.manual);
    SaveFanChartPoints();
}

void CFanCurveChart::OnRelease(const PointerEvent&) {
    if (CView* tooltip = GetCompositor().GetTooltipView()) {
        tooltip->SetVisible(false);
        tooltip->SendToBack();
    }
    modified_ = true;
    Report(WidgetEventCode::Committed);
}

void CFanCurveChart::OnWidthChanged() {
    CWidget::OnWidthChanged();
    plotView_->SetWidth(innerView_->GetWidth());
}

void CFanCurveChart::OnHeightChanged() {
    CWidget::OnHeightChanged();
    plotView_->SetHeight(innerView_->GetHeight());
}

void CFanCurveChart::OnPaint(raster::Canvas& canvas) {
    CWidget::OnPaint(canvas);
    if (layout_->GetItems().size() < kFanCurvePoints) return;
    if (mode_ != FanMode::Manual) return PaintCurve(canvas, profile_.CurveOf(mode_), kPresetColour);
    PaintCurve(canvas, profile_.manual, kSavedColour);
    PaintCurve(canvas, GetFanChartPoints(), kLiveColour);
}

void CFanCurveChart::PaintCurve(raster::Canvas& canvas, const FanCurve& curve, raster::Color color) const {
    // The offsets are half a point's size, and those shrink with the screen's height.
    const auto left = static_cast<float>(plotX_);
    const float top = static_cast<float>(plotY_) / gXScale * gYScale;
    const float right = static_cast<float>(GetView()->GetWidth()) - left;
    const float bottom = static_cast<float>(innerView_->GetHeight()) - top;
    const auto point = [&](size_t i) {
        return raster::Point{left + static_cast<float>(static_cast<int>(curve.temperatures[i])) * gXScale,
                             top + static_cast<float>(static_cast<int>(curve.duties[i])) * gYScale};
    };

    // A manual curve starts at its first draggable point. A fan that may stop runs along the bottom up to it.
    const bool manual = mode_ == FanMode::Manual;
    const raster::Point first = point(manual ? 1 : 0);
    const raster::Point corner = manual && fanOff_ ? raster::Point{first.x, bottom} : raster::Point{left, first.y};
    const raster::Point vertices[] = {{left, bottom}, corner,   first,    point(1),
                                      point(2),       point(3), point(4), {right, point(4).y}};
    canvas.DrawPolyline(vertices, {.color = color, .antiAlias = true, .strokeWidth = kCurveWidth});
}
