/*
 * Describes the look of the fan tuning page as one constant table, in which each row pairs a
 * FanStyle with its place, size, pictures, colours and navigation mode. Attributes that several
 * parts have in common come from the theme or from the two local constants, kColumn and kModeStop,
 * so a change there reaches each part that uses them. The parts are only described here: nothing
 * is created or drawn, and FanPageStyles is the one way to the table from other files.
 */
#include "frontend/fans/fan_page_style.h"

#include "frontend/theme/styles.h"
#include "gui/widgets/switch.h"

namespace {

using Style = FanStyle;

// Up and Down go through the page from top to bottom and round, each part entered at its first or last control; only
// the slider is entered at its stop, which is the fan's mode.
constexpr StyleRow kColumn = {Attr::NavigationMode, NavigationMode::Column};

// The mode buttons are the stops of a slider: moving onto one chooses it.
constexpr StyleRow kModeStop[] = {
    Size(80, 47),
    {Attr::TextSize, theme::kTextSmall},
    {Attr::TextHAlign, Align::Center},
    {Attr::TextVAlign, Align::End},
    {Attr::ActivateOnFocus, true},
    {Attr::Foreground, theme::kTextSoft},
    {Attr::HoverForeground, theme::kText},
    {Attr::FocusedForeground, theme::kAccent},
    {Attr::HoverFocusedForeground, theme::kAccent},
    {Attr::ActiveForeground, 0x801CECFE},
    {Attr::GreyedForeground, theme::kTextGreyed},
    {Attr::Image, Picture::FanModeStop},
    {Attr::HoverImage, Picture::FanModeStopHover},
    {Attr::FocusedImage, Picture::FanModeStopChosen},
    {Attr::HoverFocusedImage, Picture::FanModeStopChosen},
};

// Rows carry their own style, and their order is not that of FanStyle: FullSpeed stands before
// Manual here and after it in the enum. Some numbers depend on each other. The mode stops are 80
// wide, so the last one, at 338, ends at 418 in a row 420 wide, and the rail from 39 to 380 spans
// the centres of the first and last stops, 40 and 378. The fan list's height of 280 holds eight
// buttons of kFanButtonHeight. Plot and LockedPlot share one box, so either picture fits the same
// place.
constexpr StyleGroup kStyles[] = {
    {Style::Root, {theme::kFullScreen, {Attr::NavigationMode, NavigationMode::Ring}}},
    {Style::Dimmer, {theme::kDimmer}},
    {Style::Band, {Box(0, 94, 1024, 610), {Attr::Image, Picture::FanBand}}},
    {Style::Plot, {Box(304, 233, 546, 289), {Attr::Image, Picture::FanPlot}}},
    {Style::LockedPlot, {Box(304, 233, 546, 289), {Attr::Image, Picture::FanPlotLocked}}},
    {Style::Title, {theme::kTitleText, At(130, 112), {Attr::Width, 761}}},
    {Style::Help, {theme::kBodyText, At(130, 142), {Attr::Width, 761}, {Attr::Foreground, theme::kTextSoft}}},

    {Style::Side, {Box(127, 239, 136, 332), kColumn}},
    {Style::OptimizeAll, {theme::kButton, Box(0, 0, 136, 35)}},
    {Style::SideRule, {Box(3, 42, 130, 1), {Attr::Background, theme::kOutline}}},
    {Style::FanList, {Box(0, 50, 136, 280), kColumn}},
    {Style::FanButton,
     {theme::kListButton,
      Size(136, kFanButtonHeight),
      {Attr::FocusedForeground, theme::kText},
      {Attr::ActiveForeground, theme::kAccent},
      {Attr::FocusedImage, Picture::ChosenFan}}},
    {Style::Divider, {Box(275, 230, 1, 450), {Attr::Background, theme::kOutline}}},

    {Style::SwitchRow, {Box(331, 197, 500, 37), kColumn}},
    {Style::Switch, {theme::kSwitch, At(372, 4), {Attr::LegendKind, LegendKind::FanControl}}},
    {Style::Charts, {Box(325, 244, 515, 266), kColumn}},
    {Style::Chart, {Box(0, 0, 515, 266), {Attr::PlotX, 10}, {Attr::PlotY, 10}}},
    {Style::Point,
     {Size(21, 21),
      {Attr::Image, Picture::CurvePoint},
      {Attr::FocusedImage, Picture::CurvePointFocused},
      {Attr::HoverImage, Picture::CurvePointHover}}},

    {Style::Controls, {Box(285, 545, 739, 149), kColumn}},
    {Style::ModeRow,
     {Box(4, 4, 420, 70), {Attr::NavigationMode, NavigationMode::MiddleRow}, {Attr::CyclesActive, true}}},
    {Style::Rail, {Box(39, 17, 341, 15), {Attr::Image, Picture::FanModeRail}}},
    {Style::Standard, {kModeStop, At(0, 11)}},
    {Style::Silent, {kModeStop, At(83, 11)}},
    {Style::Turbo, {kModeStop, At(168, 11)}},
    {Style::FullSpeed, {kModeStop, At(253, 11)}},
    {Style::Manual, {kModeStop, At(338, 11)}},
    {Style::FanOffBox,
     {Box(465, 19, 18, 18),
      {Attr::Image, Picture::TickBox},
      {Attr::FocusedImage, Picture::TickBoxLit},
      {Attr::HoverImage, Picture::TickBoxTicked},
      {Attr::HoverFocusedImage, Picture::TickBoxTickedLit}}},
    {Style::FanOffLabel, {theme::kBodyText, At(491, 18), {Attr::Width, 200}}},
    {Style::Actions, {Box(4, 85, 711, 64), kColumn}},
    {Style::Undo, {theme::kDialogButton, At(14, 15)}},
    {Style::Apply, {theme::kDialogButton, At(338, 15)}},
    {Style::Exit, {theme::kDialogButton, At(476, 15)}},
};

}  // namespace

// The table is a compile-time constant in static storage, so this can be called at any time and
// needs no setup.
StyleTable FanPageStyles() { return kStyles; }
