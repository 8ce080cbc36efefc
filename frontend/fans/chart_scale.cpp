#include "frontend/fans/chart_scale.h"

#include <initializer_list>

#include "frontend/fans/fan_profiles.h"

namespace {

// The axes run to 100 degrees and to 100 percent.
constexpr float kAxis = 100;

float Signed(uint32_t value) { return static_cast<float>(static_cast<int32_t>(value)); }
uint32_t Round(float value) { return static_cast<uint32_t>(static_cast<int64_t>(value + 0.5f)); }

}  // namespace

FanCurve ToChartPoints(const FanCurve& curve, uint32_t width, uint32_t height) {
    FanCurve points{};
    for (size_t i = 0; i < kFanCurvePoints; ++i) {
        points.temperatures[i] = Round(Signed(width) * Signed(curve.temperatures[i]) / kAxis);
        points.duties[i] = Round(Signed(height) - Signed(DutyToPercent(curve.duties[i]) * height) / kAxis);
    }
    return points;
}

FanCurve FromChartPoints(const FanCurve& points) {
    FanCurve curve{};
    for (size_t i = 0; i < kFanCurvePoints; ++i) {
        curve.temperatures[i] = Round(Signed(points.temperatures[i]) * kAxis / kFanPlotWidth);
        curve.duties[i] = PercentToDuty(Round(Signed(kFanPlotHeight - points.duties[i]) * kAxis / kFanPlotHeight));
    }
    return curve;
}

FanProfile ScaleProfileToChart(FanProfile profile, uint32_t width, uint32_t height) {
    for (FanCurve* curve : {&profile.standard, &profile.turbo, &profile.silent, &profile.fullSpeed, &profile.manual}) {
        *curve = ToChartPoints(*curve, width, height);
    }
    return profile;
}
