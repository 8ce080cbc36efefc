// Converts fan curves between degrees and duties and the pixels of a plot, whose y grows downward.
#pragma once

#include "uefi/vendor/fan_control.h"

// The plot of the fan tuning page.
inline constexpr uint32_t kFanPlotWidth = 495;
inline constexpr uint32_t kFanPlotHeight = 246;

// A duty becomes a whole percentage on the way.
FanCurve ToChartPoints(const FanCurve& curve, uint32_t width = kFanPlotWidth, uint32_t height = kFanPlotHeight);
FanCurve FromChartPoints(const FanCurve& points);

// A copy with all five curves in pixels.
FanProfile ScaleProfileToChart(FanProfile profile, uint32_t width = kFanPlotWidth, uint32_t height = kFanPlotHeight);
