// One fan's curve. In manual mode the middle three of its five points can be dragged.
#pragma once

#include "gui/widgets/widget.h"
#include "uefi/vendor/fan_control.h"

class CFanChartLayout;

// The points are the widgets made under its content view, from left to right. Every curve that goes in or comes out
// holds x and y pixels of the plot at the design size. A release anywhere on the chart commits, without a value.
class CFanCurveChart final : public CWidget {
public:
    static constexpr int kPlotWidth = 495;
    static constexpr int kPlotHeight = 246;

    explicit CFanCurveChart(CView* parent);

    // Its manual curve is the saved one.
    const FanProfile& GetProfile() const { return profile_; }
    // Also takes the fan, the control type and the fan-off switch from it, but not the mode. No point moves.
    void SetProfile(const FanProfile& profile);
    FanId GetFan() const { return profile_.fan; }

    FanMode GetMode() const { return mode_; }
    void SetFanChartMode(FanMode mode);
    bool IsFanOff() const { return fanOff_; }
    void SetFanOff(bool off);
    FanControlType GetControlType() const { return controlType_; }
    void SetControlType(FanControlType type) { controlType_ = type; }
    bool IsModified() const { return modified_; }
    void MarkModified() { modified_ = true; }

    FanCurve GetFanChartPoints() const;
    void SetFanChartPoints(const FanCurve& points);
    // Makes the points the saved manual curve.
    void SaveFanChartPoints();
    // In manual mode, moves the points back to the saved curve.
    void RestoreFanChartPoints();

    void ApplyAttributes(const AttributeList& attributes) override;
    CView* GetContentView() override { return plotView_; }

    void OnPaint(raster::Canvas& canvas) override;
    void OnRelease(const PointerEvent& event) override;
    bool OnKey(KeyActionCode) override { return false; }
    void OnEvent(ViewEvent event) override { GetView()->PostEvent(event); }
    void OnWidthChanged() override;
    void OnHeightChanged() override;

private:
    void PaintCurve(raster::Canvas& canvas, const FanCurve& curve, raster::Color color) const;

    CView* const plotView_;
    CFanChartLayout* const layout_;
    FanProfile profile_ = {};
    FanMode mode_ = FanMode::Manual;
    FanControlType controlType_ = FanControlType::Pwm;
    int plotX_ = 0;
    int plotY_ = 0;
    bool fanOff_ = false;
    bool modified_ = false;
};
