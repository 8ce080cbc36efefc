// The rules that keep the points of a fan curve in order while one of them is dragged.
#pragma once

#include <algorithm>

#include "gui/widgets/drag_layout.h"
#include "uefi/vendor/fan_control.h"

// Neighbours stay five degrees apart and between the two hidden end points, and the duty never falls to the right.
class CFanChartLayout final : public CDragLayout {
public:
    using CDragLayout::CDragLayout;

    // Shows or hides the middle points.
    void SetDraggable(bool on);
    // In pixels of the plot at the design size.
    FanCurve GetPoints() const;
    void SetPoints(const FanCurve& points);

private:
    void PlaceChildren(CView& view) override;
    void OnChildDragged(CView& view, CView& child) override;
    // Children past the curve's points take no part in it.
    size_t PointCount() const { return std::min(items_.size(), kFanCurvePoints); }
    bool IsShown(size_t index) const { return draggable_ && index > 0 && index + 1 < PointCount(); }
    void OnFanPointMovedX(size_t index);
    void OnFanPointMovedY(size_t index);
    void UpdateFanPointTooltip(size_t index) const;

    FanCurve given_ = {};  // A small screen cannot hold every position, so points that have not moved are read here.
    bool draggable_ = true;
};
