/*
 * Reads the board's sensors and shows them in the fan rows, the voltage column and the temperature
 * panel. BuildReadingRows lays out the nodes in the order of kMonitorRows, and ValueNode relies on
 * that order to find them again. After a full set from TakeAllReadings, each tick renews one row.
 * The stored fan speeds drive the fan icons.
 */
#include "frontend/dashboard/readings.h"

#include "frontend/board_info/board_info.h"
#include "frontend/dashboard/brisk_parts.h"
#include "frontend/fans/chart_scale.h"
#include "frontend/fans/fan_profiles.h"
#include "frontend/pages/node_widgets.h"
#include "gui/widgets/animated_image.h"
#include "gui/widgets/curve_thumbnail.h"
#include "resources/picture_ids.h"

namespace {

using Style = BriskStyle;

// A speed of 999 still turns the icon slowly, 1000 turns it fast.
constexpr uint64_t kFastFanSpeed = 1000;
constexpr CurveKind kHistoryKind{.isFanCurve = false, .fullScale = 100};
constexpr CurveKind kPreviewKind{.isFanCurve = true, .fullScale = 100};

struct MonitorRow {
    InfoItem item;
    Str label;
};

// The fans come first.
constexpr MonitorRow kMonitorRows[] = {
    {InfoItem::CpuFan, Str::CpuFan},
    {InfoItem::ChassisFan, Str::ChassisFan},
    {InfoItem::CoreVoltage, Str::CpuVoltageTitle},
    {InfoItem::BoardTemperature, Str::BoardTemperatureTitle},
};

// The row to be read at the next tick.
size_t gMonitorStep = 0;
uint64_t gFanSpeeds[kFanCount];
// Must outlive the page, because the style table is given its address.
FanProfile gPreviewProfile;

PageNode& FanPart(size_t fan, Style style) {
    return *FindNodeByClass(BriskNode(Style::FanRows).children[fan].get(), style);
}

// In the voltage column each value follows its title.
PageNode& ValueNode(size_t row) {
    if (row < kFanCount) return FanPart(row, Style::FanSpeed);
    // Titles have the even places and values the odd ones: row 3, after two fans, is child 2 * (3
    // - 2) + 1 = 3.
    return *BriskNode(Style::VoltageColumn).children[2 * (row - kFanCount) + 1];
}

void ShowReading(PageNode& node, const std::u16string& text) {
    // An unchanged reading is not drawn again.
    if (node.model.payload.text == text) return;
    node.model.payload.text = text;
    RedrawNodeTree(node);
}

void TakeReading(size_t row) {
    // When no reading comes back, the last text and speed stay.
    if (const auto info = GetInfoItemText(kMonitorRows[row].item)) {
        ShowReading(ValueNode(row), info->text);
        if (row < kFanCount) gFanSpeeds[row] = info->fanSpeed;
    }
}

void ShowCpuTemperature() {
    if (const auto info = GetInfoItemText(InfoItem::CpuTemperature)) {
        ShowReading(BriskNode(Style::TemperatureValue), info->text);
    }
}

void ExtendTemperatureHistory() {
    auto* history = BriskNode(Style::TemperatureHistory).WidgetAs<CCurveThumbnail>();
    const auto degrees = GetBoardValue(BoardValue::CpuTemperature);
    // A missing temperature adds no sample, so the curve shows no false zero.
    if (history && degrees) history->AppendSample(static_cast<uint16_t>(*degrees));
}

FanProfile PreviewProfile() {
    // The curve is scaled to the preview's size in screen pixels, not design pixels.
    return ScaleProfileToChart(WorkingFanProfile(FanId::Cpu), static_cast<uint32_t>(ScaleX(kPreviewWidth)),
                               static_cast<uint32_t>(ScaleY(kPreviewHeight)));
}

}  // namespace

// Has to run before the page is built with the table.
void PrepareChartStyles(StyleTable& styles) {
    gPreviewProfile = PreviewProfile();
    styles.Set(Style::TemperatureHistory, {Attr::CurveKind, &kHistoryKind});
    styles.Set(Style::Preview, {Attr::CurveKind, &kPreviewKind});
    // Style tables scale both of a plot's offsets by the screen's width.
    styles.Set(Style::Preview, {Attr::PlotY, static_cast<int>(kPreviewTop * gYScale / gXScale)});
    styles.Set(Style::Preview, {Attr::FanProfile, &gPreviewProfile});
}

// The titles and values must be appended in pairs, as ValueNode counts on it.
void BuildReadingRows() {
    for (size_t row = 0; row < std::size(kMonitorRows); ++row) {
        if (row < kFanCount) {
            PageNode& fan =
                AppendNode(BriskNode(Style::FanRows), {.kind = WidgetKind::SetupRow, .style = Style::FanRow});
            AppendNode(fan, {.kind = WidgetKind::AnimatedImage, .style = Style::FanIcon});
            AppendBriskText(fan, Style::FanName, kMonitorRows[row].label);
            AppendBriskText(fan, Style::FanSpeed);
        } else {
            AppendBriskText(BriskNode(Style::VoltageColumn), Style::ReadingTitle, kMonitorRows[row].label);
            AppendBriskText(BriskNode(Style::VoltageColumn), Style::ReadingValue);
        }
    }
}

void TakeAllReadings() {
    for (size_t row = 0; row < std::size(kMonitorRows); ++row) TakeReading(row);
    ShowCpuTemperature();
}

void OnBriskMonitorTick(WidgetBinding&, NodeEvent event) {
    if (event.action != NodeAction::Tick) return;

    TakeReading(gMonitorStep);
    gMonitorStep = (gMonitorStep + 1) % std::size(kMonitorRows);
    // Zero again means that a round is complete, so the icons, the history and the CPU temperature
    // follow once in four ticks.
    if (gMonitorStep == 0) {
        UpdateFanAnimations(true);
        ExtendTemperatureHistory();
        ShowCpuTemperature();
    }
}

void UpdateFanAnimations(bool run) {
    for (size_t fan = 0; fan < kFanCount; ++fan) {
        auto* icon = FanPart(fan, Style::FanIcon).WidgetAs<CAnimatedImage>();
        if (!icon) continue;
        // A fan at zero shows the standing picture and is not run, whatever the caller asks for.
        const bool turns = gFanSpeeds[fan] > 0;
        icon->SetStillImage(turns ? 0 : static_cast<uint16_t>(Picture::StandingFan));
        const bool isFast = gFanSpeeds[fan] >= kFastFanSpeed;
        if (turns && run) icon->SetAnimatedImageSpeed(isFast ? AnimationSpeed::FastFan : AnimationSpeed::SlowFan);
        icon->RunAnimatedImage(turns && run);
    }
}

void RefreshFanThumbnail() {
    // The stored profile is renewed even when the preview has no widget yet, so the style's
    // pointer leads to current data.
    gPreviewProfile = PreviewProfile();
    const PageNode* preview = FindNodeByClass(gBriskPage, Style::Preview);
    if (preview && preview->widget) preview->WidgetAs<CCurveThumbnail>()->SetProfile(gPreviewProfile);
}
