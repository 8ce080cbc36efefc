#include "frontend/advanced/monitor_panel.h"

#include "frontend/advanced/advanced_style.h"
#include "frontend/board_info/board_info.h"
#include "frontend/pages/node_widgets.h"
#include "frontend/pages/page_manager.h"
#include "frontend/pages/page_template.h"
#include "frontend/pages/run_time_text.h"

namespace {

using Style = AdvancedStyle;

struct Reading {
    Str group;
    Str label;
    Str value;
    InfoItem source;
};

constexpr size_t kReadingsPerLine = 2;

// In the order shown.
constexpr Reading kReadings[] = {
    {Str::MonitorCpu, Str::MonitorCpuFrequency, Str::MonitorCpuFrequencyValue, InfoItem::CpuClock},
    {Str::MonitorCpu, Str::MonitorTemperature, Str::MonitorTemperatureValue, InfoItem::CpuTemperature},
    {Str::MonitorCpu, Str::MonitorApuFrequency, Str::MonitorApuFrequencyValue, InfoItem::BaseClock},
    {Str::MonitorCpu, Str::MonitorRatio, Str::MonitorRatioValue, InfoItem::CpuRatio},
    {Str::MonitorCpu, Str::MonitorCoreVoltage, Str::MonitorCoreVoltageValue, InfoItem::CoreVoltage},
    {Str::MonitorMemory, Str::MonitorMemoryFrequency, Str::MonitorMemoryFrequencyValue, InfoItem::MemoryClock},
    {Str::MonitorMemory, Str::MonitorMemoryVoltage, Str::MonitorMemoryVoltageValue, InfoItem::MemoryVoltage},
    {Str::MonitorMemory, Str::MonitorCapacity, Str::MonitorCapacityValue, InfoItem::MemorySize},
    {Str::MonitorVoltage, Str::MonitorRail12V, Str::MonitorRail12VValue, InfoItem::Rail12V},
    {Str::MonitorVoltage, Str::MonitorRail5V, Str::MonitorRail5VValue, InfoItem::Rail5V},
    {Str::MonitorVoltage, Str::MonitorRail3V3, Str::MonitorRail3V3Value, InfoItem::Rail3V3},
};

size_t gMonitorPosition = 0;
// What each value's string holds, as this panel set it; a reading that has not moved is not set again, which asks the
// string package once for each language.
std::u16string gShownTexts[std::size(kReadings)];

void Measure(size_t index) {
    const auto info = GetInfoItemText(kReadings[index].source);
    if (!info || info->text == gShownTexts[index]) return;
    if (!EFI_ERROR(SetHiiStringAllLanguages(kReadings[index].value, info->text))) gShownTexts[index] = info->text;
}

void AppendText(PageNode& parent, Style style, Str text) {
    AppendNode(parent, {.kind = WidgetKind::TextItem, .style = style, .text = text});
}

}  // namespace

void BuildMonitorPanel() {
    PageNode* list = FindNodeByClass(gAdvancedPage, Style::MonitorList);
    if (!list) return;
    Str group = {};
    PageNode* line = nullptr;
    for (std::u16string& text : gShownTexts) text.clear();  // A new visit starts from the strings of the package.
    for (size_t index = 0; index < std::size(kReadings); ++index) {
        const Reading& reading = kReadings[index];
        if (reading.group != group) {
            group = reading.group;
            AppendNode(*list, {.kind = WidgetKind::Separator, .style = Style::GroupRule});
            AppendText(*list, Style::GroupTitle, group);
            line = nullptr;
        }
        if (!line || line->children.size() == kReadingsPerLine) {
            line = &AppendNode(*list, {.kind = WidgetKind::SetupRow, .style = Style::ReadingLine});
        }
        PageNode& cell = AppendNode(*line, {.kind = WidgetKind::SetupRow, .style = Style::Reading});
        AppendText(cell, Style::ReadingLabel, reading.label);
        AppendText(cell, Style::ReadingValue, reading.value);
        Measure(index);
    }
    ApplyStyleTable(*list, AdvancedPageStyles());
}

void RefreshMonitorValue(PageNode& panel) {
    if (gMonitorPosition == std::size(kReadings)) {
        RedrawNodeTree(panel);
        gMonitorPosition = 0;
    }
    Measure(gMonitorPosition++);
}
