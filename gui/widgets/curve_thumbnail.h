// A small chart: a fan's curve, or the recent history of a measurement.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "gui/widgets/widget.h"
#include "uefi/vendor/fan_control.h"

// What Attr::CurveKind points to.
struct CurveKind {
    bool isFanCurve = false;
    uint16_t fullScale = 0;  // The sample value that reaches the top of a history.
};

class CCurveThumbnail final : public CWidget {
public:
    using CWidget::CWidget;

    // A history holds one sample for each pixel column. The new one enters at the right.
    void AppendSample(uint16_t sample);
    std::span<const uint16_t> GetSamples() const { return samples_; }
    // The profile's curves hold pixels.
    void SetProfile(const FanProfile& profile);

    void ApplyAttributes(const AttributeList& attributes) override;
    CView* GetContentView() override { return GetView(); }
    void OnPaint(raster::Canvas& canvas) override;

private:
    void PaintFanCurve(raster::Canvas& canvas) const;
    void PaintHistory(raster::Canvas& canvas) const;

    CurveKind kind_;
    FanProfile profile_ = {};
    std::vector<uint16_t> samples_;
    int plotX_ = 0;
    int plotY_ = 0;
    raster::Color curveColor_ = 0xFF1CECFE;
};
