#include "gui/widgets/fan_chart_layout.h"

#include <algorithm>

#include "gui/framework/root_component.h"
#include "gui/framework/style.h"
#include "gui/widgets/fan_curve_chart.h"
#include "gui/widgets/own_text.h"
#include "uefi/base/format.h"

namespace {

constexpr int kFullScale = 100;  // Degrees across the plot, and percent up it.
constexpr int kNeighbourDegrees = 5;

constexpr int kTooltipDrop = 32;
constexpr int kTooltipWidth = 140;
// The room that the tooltip needs to the right of the pointer and below it.
constexpr int kTooltipRoomX = 115;
constexpr int kTooltipRoomY = 57;

int Rounded(int value, float factor) { return raster::Round(static_cast<float>(value) * factor); }

int DegreesAt(int x) {
    return raster::Round(static_cast<float>(x * kFullScale) / (CFanCurveChart::kPlotWidth * gXScale));
}

int XOfDegrees(int degrees) {
    return raster::Round(static_cast<float>(degrees * CFanCurveChart::kPlotWidth) * gXScale / kFullScale);
}

uint32_t ToDesign(int position, uint32_t given, float scale) {
    const bool unmoved = position == Rounded(static_cast<int>(given), scale);
    return unmoved ? given : static_cast<uint32_t>(Rounded(position, 1 / scale));
}

bool Crowds(const CView& left, const CView& right) {
    return DegreesAt(right.GetX()) <= DegreesAt(left.GetX() + left.GetWidth());
}

// The lower bound wins.
int Between(int value, int lowest, int highest) { return std::max(lowest, std::min(value, highest)); }

}  // namespace

// Nothing is placed, but a refresh of the page must not bring out the points that are to stay hidden.
void CFanChartLayout::PlaceChildren(CView&) {
    for (size_t i = 0; i < items_.size(); ++i) {
        if (!IsShown(i) && items_[i]->IsVisible()) items_[i]->SetVisible(false);
    }
}

void CFanChartLayout::SetDraggable(bool on) {
    draggable_ = on;
    for (size_t i = 0; i < items_.size(); ++i) items_[i]->SetVisible(IsShown(i));
}

FanCurve CFanChartLayout::GetPoints() const {
    FanCurve points = {};
    for (size_t i = 0; i < PointCount(); ++i) {
        points.temperatures[i] = ToDesign(items_[i]->GetX(), given_.temperatures[i], gXScale);
        points.duties[i] = ToDesign(items_[i]->GetY(), given_.duties[i], gYScale);
    }
    return points;
}

void CFanChartLayout::SetPoints(const FanCurve& points) {
    given_ = points;
    for (size_t i = 0; i < PointCount(); ++i) {
        Place(*items_[i], Rounded(static_cast<int>(points.temperatures[i]), gXScale),
              Rounded(static_cast<int>(points.duties[i]), gYScale));
    }
}

void CFanChartLayout::OnChildDragged(CView&, CView& child) {
    const auto index = static_cast<size_t>(std::ranges::find(items_, &child) - items_.begin());
    if (!IsShown(index)) return;
    OnFanPointMovedX(index);
    OnFanPointMovedY(index);
    owner_.GetView()->SetNeedsRender();
    UpdateFanPointTooltip(index);
}

void CFanChartLayout::OnFanPointMovedX(size_t index) {
    const CView& left = *items_[index - 1];
    const CView& right = *items_[index + 1];
    CView& point = *items_[index];
    int x = point.GetX();
    if (IsShown(index - 1) && Crowds(left, point)) {
        x = XOfDegrees(DegreesAt(left.GetX()) + kNeighbourDegrees);
    } else if (IsShown(index + 1) && Crowds(point, right)) {
        x = XOfDegrees(DegreesAt(right.GetX()) - kNeighbourDegrees);
    }
    // Where the neighbours leave no room for the gap, the order is what counts.
    PlaceX(point, Between(x, left.GetX(), right.GetX()));
}

void CFanChartLayout::OnFanPointMovedY(size_t index) {
    const int inPlot = Between(items_[index]->GetY(), 0, Rounded(CFanCurveChart::kPlotHeight, gYScale));
    const int y = Between(inPlot, items_[PointCount() - 1]->GetY(), items_.front()->GetY());
    PlaceY(*items_[index], y);
    for (size_t i = index - 1; IsShown(i) && items_[i]->GetY() < y; --i) PlaceY(*items_[i], y);
    for (size_t i = index + 1; IsShown(i) && items_[i]->GetY() > y; ++i) PlaceY(*items_[i], y);
}

void CFanChartLayout::UpdateFanPointTooltip(size_t index) const {
    const CRootComponent& root = GetRootComponent();
    const int x = GetEventLoop().GetPointerX();
    const int y = GetEventLoop().GetPointerY();
    CView& tooltip = *root.GetTooltip()->GetView();
    // Left where it was, it would show figures that are no longer true.
    tooltip.SetVisible(x + kTooltipRoomX < root.GetScreenWidth() && y + kTooltipRoomY < root.GetScreenHeight());
    if (!tooltip.IsVisible()) return;

    const int height = CFanCurveChart::kPlotHeight - static_cast<int>(GetPoints().duties[index]);
    const int percent = raster::Round(static_cast<float>(height * kFullScale) / CFanCurveChart::kPlotHeight);
    tooltip.SetPosition(x, y + kTooltipDrop);
    tooltip.SetWidth(kTooltipWidth);
    tooltip.BringToFront();
    root.GetTooltip()->SetTooltipText(
        Format(WidgetText(Str::FanPointTooltip), DegreesAt(items_[index]->GetX()), percent));
}
