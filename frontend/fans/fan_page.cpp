#include "frontend/fans/fan_page.h"

#include <algorithm>

#include "frontend/dashboard/brisk_page.h"
#include "frontend/dashboard/readings.h"
#include "frontend/fans/chart_scale.h"
#include "frontend/fans/fan_page_style.h"
#include "frontend/fans/fan_profiles.h"
#include "frontend/header/tooltip.h"
#include "frontend/pages/node_widgets.h"
#include "frontend/pages/page_manager.h"
#include "frontend/pages/page_template.h"
#include "gui/framework/event_loop.h"
#include "gui/widgets/fan_curve_chart.h"
#include "gui/widgets/image_widgets.h"
#include "uefi/base/protocols.h"

PageNode* gFanPage = nullptr;

namespace {

using Style = FanStyle;
using enum WidgetKind;

constexpr Str kFanNames[kFanCount] = {Str::CpuFan, Str::ChassisFan};
// In the order of FanMode.
constexpr Style kModeButtons[] = {Style::Standard, Style::Silent, Style::Turbo, Style::Manual, Style::FullSpeed};

size_t gCurrentFan = 0;
FanProfile gChartProfiles[kFanCount];  // The charts read them when their widgets are made.
bool gPlacingSlider = false;           // The page itself is moving the focus onto a mode button.

PageNode& Node(Style style) { return *FindNodeByClass(gFanPage, style); }
PageNode& ChartNode(size_t fan) { return *Node(Style::Charts).children[fan]; }
CFanCurveChart& Chart(size_t fan = gCurrentFan) { return *ChartNode(fan).WidgetAs<CFanCurveChart>(); }
bool IsManual() { return Chart().GetMode() == FanMode::Manual; }

void SetEnabled(PageNode& node, bool enabled) {
    node.widget->SetVisualState(enabled ? VisualState::Normal : VisualState::Greyed);
    node.widget->RegisterFocus();
    node.View()->SetHitTestable(enabled);
    node.View()->SetNeedsRender();
}

void Hide(PageNode& node) {
    node.widget->SetVisualState(VisualState::Hidden);
    node.widget->RegisterFocus();
}

void SetUndoApplyDisabled(bool disabled) {
    SetEnabled(Node(Style::Undo), !disabled);
    SetEnabled(Node(Style::Apply), !disabled);
}

bool IsManualCurveChanged() {
    return FromChartPoints(Chart().GetProfile().manual) != FromChartPoints(Chart().GetFanChartPoints());
}

void UpdateFanOffControls() {
    PageNode& box = Node(Style::FanOffBox);
    box.WidgetAs<CImageButton>()->SetSelected(Chart().IsFanOff());
    for (PageNode* node : {&box, &Node(Style::FanOffLabel)}) {
        if (Chart().GetProfile().canStop) {
            SetEnabled(*node, IsManual());
        } else {
            Hide(*node);
        }
    }
}

void ShowControlTypeSwitch() {
    const FanControlType type = Chart().GetControlType();
    PageNode& node = Node(Style::Switch);
    node.model.payload.number = type == FanControlType::Pwm;
    RedrawNodeTree(node);
    Node(Style::SwitchRow).View()->SetVisible(type != FanControlType::NoChoice);
    if (type == FanControlType::NoChoice) Hide(node);
}

void ShowChartOverlay(bool active) {
    Node(Style::Plot).View()->SetVisible(active);
    Node(Style::LockedPlot).View()->SetVisible(!active);
}

// Puts the slider on the chart's mode, which is no choice of the user's and so changes no setting.
void FocusModeButton() {
    const auto mode = static_cast<size_t>(Chart().GetMode());
    gPlacingSlider = true;
    GetEventLoop().SetFocusView(Node(kModeButtons[mode < std::size(kModeButtons) ? mode : 0]).View());
    gPlacingSlider = false;
}

void ShowFan(size_t shown) {
    gCurrentFan = shown;
    for (size_t fan = 0; fan < kFanCount; ++fan) {
        ChartNode(fan).View()->SetVisible(fan == shown);
        PageNode& button = *Node(Style::FanList).children[fan];
        button.View()->SetActive(fan == shown);
        button.widget->RefreshActive();
    }
    ChartNode(shown).View()->BringToFront();
    FocusModeButton();
    ShowControlTypeSwitch();
    UpdateFanOffControls();
    SetUndoApplyDisabled(!IsManual() || !IsManualCurveChanged());
}

// While the fan list has the focus, the rest of the page is locked.
void SetFanListFocusMode(bool locked) {
    ShowChartOverlay(!locked);
    if (IsManual()) {
        for (size_t point = 1; point + 1 < kFanCurvePoints; ++point) {
            SetEnabled(*ChartNode(gCurrentFan).children[point], !locked);
        }
    }
    const auto lock = [locked](Style style) {
        PageNode& node = Node(style);
        node.widget->SetPressedLook(locked);
        node.widget->RefreshStateColours();
        node.View()->SetHitTestable(!locked);
        node.View()->SetNeedsRender();
    };
    for (const Style style : kModeButtons) lock(style);
    for (const Style style : {Style::Switch, Style::Undo, Style::Apply, Style::FanOffBox}) lock(style);
    if (Chart().GetProfile().canStop) SetEnabled(Node(Style::FanOffLabel), !locked && IsManual());
}

void WriteFanSettings() {
    const CFanCurveChart& chart = Chart();
    SetFanControl(kFans[gCurrentFan], chart.GetMode(), FromChartPoints(chart.GetFanChartPoints()),
                  chart.GetControlType(), chart.IsFanOff());
    RefreshFanThumbnail();
}

// Gives a chart the fan's working profile, with a manual curve that the fan can follow.
void ReloadChart(size_t fan) {
    FanProfile profile = WorkingFanProfile(kFans[fan]);
    for (uint32_t& degrees : profile.manual.temperatures) degrees = std::max(degrees, profile.lowestTemperature);
    for (uint32_t& duty : profile.manual.duties) duty = std::max(duty, profile.minimumDuty);
    profile.manual.duties[kFanCurvePoints - 1] = kFullDuty;
    Chart(fan).SetProfile(ScaleProfileToChart(profile));
    Chart(fan).RestoreFanChartPoints();
}

void OnFanListButton(WidgetBinding& button, NodeEvent event) {
    if (event.action == NodeAction::Activated) {
        ShowFan(button.payload.number);
    } else {
        SetFanListFocusMode(event.action == NodeAction::FocusGained);
    }
}

void OnFanModeButton(WidgetBinding& button) {
    if (gPlacingSlider) return;
    CFanCurveChart& chart = Chart();
    const FanMode mode{button.payload.number};
    if (mode == FanMode::Manual) {
        ApplyFanProfile(kFans[gCurrentFan], chart.GetControlType());
        chart.SetFanChartPoints(ToChartPoints(WorkingFanProfile(kFans[gCurrentFan]).manual));
    }
    chart.SetFanChartMode(mode);
    UpdateFanOffControls();
    SetUndoApplyDisabled(!IsManual() || !chart.IsModified() || !IsManualCurveChanged());
    WriteFanSettings();
}

void OnFanApply() {
    if (IsManual()) Chart().SaveFanChartPoints();
    WriteFanSettings();
    FocusModeButton();
    SetUndoApplyDisabled(true);
}

void OnFanUndo() {
    Chart().SetFanOff(Chart().GetProfile().stops);
    Chart().RestoreFanChartPoints();
    FocusModeButton();
    UpdateFanOffControls();
    SetUndoApplyDisabled(true);
}

void OnFanChartCommit() { SetUndoApplyDisabled(!IsManual() || !IsManualCurveChanged()); }

void OnControlTypeSwitch(WidgetBinding& toggle) {
    const FanControlType type = toggle.payload.number ? FanControlType::Pwm : FanControlType::Dc;
    if (type == FanControlType::Pwm) Chart().SetFanOff(false);
    ApplyFanProfile(kFans[gCurrentFan], type);
    Chart().SetControlType(type);
    ReloadChart(gCurrentFan);
    UpdateFanOffControls();
    OnFanApply();
}

void OnFanOffBox() {
    Chart().SetFanOff(!Chart().IsFanOff());
    Chart().MarkModified();
    UpdateFanOffControls();
    SetUndoApplyDisabled(false);
}

void TakeWorkingSettings(size_t fan) {
    const FanProfile& profile = WorkingFanProfile(kFans[fan]);
    Chart(fan).SetFanChartMode(profile.mode);
    Chart(fan).SetFanOff(profile.stops);
    Chart(fan).SetControlType(profile.controlType);
}

void OptimizeAllFans() {
    InstallOnNewHandle(kFanSettingsChangedGuid, nullptr);
    BuildVentoProfiles();
    RefreshFanThumbnail();
    ShowPage(gFanPage);
    for (size_t fan = 0; fan < kFanCount; ++fan) {
        TakeWorkingSettings(fan);
        ReloadChart(fan);
    }
    ShowFan(gCurrentFan);
}

void OnFanPageExit() {
    if (gCurrentPage) UpdateNodeTexts(*gCurrentPage);
    ShowCurrentPage();
}

constexpr PageTemplateRow ModeButton(FanMode mode, Str text) {
    PageTemplateRow row = Part(Style::ModeRow, Button, kModeButtons[static_cast<size_t>(mode)], text, OnFanModeButton);
    row.number = static_cast<uint32_t>(mode);
    return row;
}

constexpr PageTemplateRow kFanTemplate[] = {
    {.id = Style::Root, .kind = Page, .style = Style::Root, .model = ModelCode::FanPage},
    Part(Style::Root, StateImage, Style::Dimmer),
    Part(Style::Root, StateImage, Style::Band),
    Part(Style::Root, StateImage, Style::Plot),
    Part(Style::Root, StateImage, Style::LockedPlot),
    Part(Style::Root, TextItem, Style::Title, Str::FanPageTitle),
    Part(Style::Root, TextItem, Style::Help, Str::FanPageHelp),
    Part(Style::Root, StateImage, Style::Divider),

    Part(Style::Root, Page, Style::Side),
    Part(Style::Side, Button, Style::OptimizeAll, Str::OptimizeAllFans, OptimizeAllFans),
    Part(Style::Side, StateImage, Style::SideRule),
    Part(Style::Side, Page, Style::FanList),

    Part(Style::Root, Page, Style::SwitchRow),
    Part(Style::SwitchRow, Switch, Style::Switch, {}, OnControlTypeSwitch, ModelCode::Switch),
    Part(Style::Root, Page, Style::Charts),

    Part(Style::Root, Page, Style::Controls),
    Part(Style::Controls, Page, Style::ModeRow),
    Part(Style::ModeRow, StateImage, Style::Rail),
    ModeButton(FanMode::Standard, Str::FanStandard),
    ModeButton(FanMode::Silent, Str::FanSilent),
    ModeButton(FanMode::Turbo, Str::FanTurbo),
    ModeButton(FanMode::FullSpeed, Str::FanFullSpeed),
    ModeButton(FanMode::Manual, Str::FanManual),
    Part(Style::Controls, ImageButton, Style::FanOffBox, {}, OnFanOffBox),
    Part(Style::Controls, TextItem, Style::FanOffLabel, Str::FanOff),
    Part(Style::Controls, Page, Style::Actions),
    Part(Style::Actions, Button, Style::Undo, Str::FanUndo, OnFanUndo),
    Part(Style::Actions, Button, Style::Apply, Str::FanApply, OnFanApply),
    Part(Style::Actions, Button, Style::Exit, Str::ExitEsc, OnFanPageExit),
};

void AppendFan(size_t fan) {
    StyleTable styles = FanPageStyles();
    styles.Set(Style::FanButton, {Attr::Y, static_cast<int>(fan) * kFanButtonHeight});
    gChartProfiles[fan] = ScaleProfileToChart(WorkingFanProfile(kFans[fan]));
    styles.Set(Style::Chart, {Attr::FanProfile, &gChartProfiles[fan]});

    PageNode& button = AppendNode(Node(Style::FanList), {.kind = Button,
                                                         .style = Style::FanButton,
                                                         .text = kFanNames[fan],
                                                         .handler = OnFanListButton,
                                                         .model = ModelCode::FocusButton,
                                                         .number = static_cast<uint32_t>(fan)});
    ApplyStyleTable(button, styles);

    PageNode& chart =
        AppendNode(Node(Style::Charts), {.kind = FanCurveChart, .style = Style::Chart, .handler = OnFanChartCommit});
    for (size_t point = 0; point < kFanCurvePoints; ++point) {
        AppendNode(chart, {.kind = Button, .style = Style::Point, .model = ModelCode::Marker});
    }
    ApplyStyleTable(chart, styles);
}

// The page is built afresh each time, so points that were dragged but not applied are gone.
void ShowFanTuningPage() {
    if (gShownPage == gBriskPage) gCurrentFocus = FocusedModel();
    BuildVentoProfiles();
    BuildPage(gFanPage, kFanTemplate, FanPageStyles());
    for (size_t fan = 0; fan < kFanCount; ++fan) AppendFan(fan);
    gCurrentFan = 0;
    ShowPage(gFanPage);

    for (size_t fan = 0; fan < kFanCount; ++fan) {
        Chart(fan).SetFanChartPoints(gChartProfiles[fan].manual);
        TakeWorkingSettings(fan);
    }
    ShowFan(0);
    ShowChartOverlay(true);
}

}  // namespace

void OpenFanTuningPage(WidgetBinding&, NodeEvent event) {
    if (!FollowPointerWithTooltip(event, Str::FanTooltip)) ShowFanTuningPage();
}

void OnFanTuningKey() {
    if (gShownPage && (gShownPage == gAdvancedPage || gShownPage == gBriskPage)) ShowFanTuningPage();
}
