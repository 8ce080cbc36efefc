/*
 * Describes the position, size, colours and pictures of each class of dashboard node as a constant
 * table. Rows that several classes need are collected in small named groups, which a class lists
 * before its own attributes. BriskStyles hands the table to the page builder, and
 * PrepareChartStyles adds the chart attributes that are known only at run time.
 */
#include "frontend/dashboard/brisk_style.h"

#include "frontend/theme/styles.h"

namespace {

using Style = BriskStyle;

// This makes one second. OnBriskMonitorTick takes one of its four readings at each tick, so every
// reading is renewed about every four seconds, and a shorter period speeds up the temperature
// history as well.
constexpr int kTickPeriod = 10;  // In tenths of a second.
// For the help texts and the labels beside the tuning bars, by way of kDescription.
constexpr int kTextTiny = 11;
// The selector is wide enough for the longest profile name of any language; its description has the rest of the row.
constexpr int kProfileSelectorWidth = 128;
// The selector's 128, the gap of 6 and this 202 make 336 of the row's 338, so both fit on one line
// below the title. Widening either by more than 2 takes more than the row has.
constexpr int kProfileTextWidth = 202;

// The board, module and storage lines and the memory profile's description share this look, so a
// change here reaches three panels.
constexpr StyleRow kLine[] = {theme::kBodyText, {Attr::TextSize, theme::kTextSmall}};
// Small caption text for the two help paragraphs; kBarLabel builds on it and replaces the colour.
constexpr StyleRow kDescription[] = {theme::kCaptionText, {Attr::TextSize, kTextTiny}};
// The three columns of the information band all start at the band's top edge, so this common
// margin is what keeps their titles on one level.
constexpr StyleRow kColumn[] = {{Attr::TopMargin, 13}};
// Switches off the growth with the text and fixes the height at 19, the height of a LabelledLine.
// A long value therefore cannot push the following lines down.
constexpr StyleRow kOneLine[] = {{Attr::AutoHeight, false}, {Attr::Height, 19}};
// The three labels that use it stand 27 apart, at 84, 111 and 138 from the top of the tuning
// panel.
constexpr StyleRow kBarLabel[] = {kDescription, {Attr::Width, 100}, {Attr::Foreground, theme::kTextSoft}};
// The two arrows enclose the mode button: the left one ends at 95 + 25 = 120, where the button
// begins, and the right one starts at 120 + 130 = 250, where it ends. Moving or resizing the
// button means moving them too.
constexpr StyleRow kArrow[] = {Size(25, 25), {Attr::CommitWhenNotFocusable, true}};
// BootMenuButton sets TextSize again after this group and relies on the later row to win, so the
// group must stay in front of a class's own attributes.
constexpr StyleRow kSmallButton[] = {
    theme::kButton, {Attr::TextSize, theme::kTextHelp}, {Attr::Border, theme::kOutline}};
// A rule is a plain box filled with the hairline colour; its thickness is the height of 1 that
// each use gives it.
constexpr StyleRow kRule[] = {{Attr::Background, theme::kHairline}};

// Shared by the tiles of all device kinds, which differ only in their pictures. The text starts at
// 48 and stops 26 short of the right edge, which leaves 271 - 48 - 26 = 197 for a name. The width
// equals that of BootList, and with the list's spacing of 6 a tile begins every 60 pixels.
constexpr StyleRow kBootItem[] = {
    Size(271, 54),
    {Attr::TextSize, theme::kTextSmall},
    {Attr::Foreground, theme::kText},
    {Attr::TextVAlign, Align::Center},
    {Attr::TextX, 48},
    {Attr::TextRightInset, 26},
    {Attr::LabelAutoHeight, true},
};

// Boxes are in design pixels and relative to the parent node: TuningPanel at 0, 0 lies in the
// corner of SideColumn, at 727, 84 on the page. The bands on the left are 726 wide and follow each
// other downwards, so a change of one height moves its neighbours: 78 + 128 = 206 before
// DeviceBand at 207, and 207 + 229 = 436 before FanBand at 437. PreviewFrame and Preview have the
// same box, because the curve is drawn over the frame. Classes without a position are placed by
// the row or list that holds them.
constexpr StyleGroup kStyles[] = {
    {Style::Root, {theme::kFullScreen, {Attr::TickPeriod, kTickPeriod}}},
    {Style::Content, {theme::kFullScreen, {Attr::NavigationMode, NavigationMode::Ring}}},
    {Style::Background, {theme::kFullScreen, {Attr::Image, Picture::DashboardBackground}}},
    {Style::HeaderBand, {theme::kHeaderBand}},
    {Style::FooterBand, {theme::kFooterBand}},
    {Style::Logo, {theme::kLogo}},
    {Style::Title, {theme::kHeaderTitle}},
    {Style::TitleSetup, {theme::kHeaderTitleSetup}},
    {Style::TitleSeparator, {theme::kHeaderTitleSeparator}},
    {Style::TitleMode, {theme::kHeaderTitleMode}},
    {Style::LowerTraces, {Box(0, 711, 356, 54)}},
    {Style::UpperTraces, {Box(668, 8, 356, 54)}},

    {Style::Header, {Box(0, 0, 1024, 78), {Attr::NavigationMode, NavigationMode::FirstRow}}},
    {Style::ClockHolder, {Box(18, 40, 170, 36)}},
    {Style::Clock, {theme::kClock}},
    {Style::HeaderDivider, {theme::kDivider, At(198, 46)}},
    {Style::HeaderButtons, {Box(214, 45, 430, 26), {Attr::NoWrap, true}}},
    {Style::LanguageButton, {theme::kLanguageButton}},

    {Style::InformationBand, {Box(0, 78, 726, 128)}},
    {Style::Information, {kColumn, Box(18, 0, 226, 127)}},
    {Style::ColumnTitle, {theme::kHeadingText, {Attr::Width, 226}}},
    {Style::ColumnLine, {kLine, {Attr::Width, 226}}},
    {Style::LabelledLine, {Size(226, 19)}},
    {Style::LineLabel, {theme::kCaptionText, kOneLine, {Attr::Width, 66}}},
    {Style::LineValue, {kLine, kOneLine, {Attr::Width, 160}}},
    {Style::TemperatureColumn, {kColumn, Box(258, 0, 220, 127)}},
    {Style::TemperatureTitle, {theme::kHeadingText, {Attr::Width, 220}}},
    {Style::TemperatureHistory, {Size(200, 80)}},
    {Style::TemperatureValue, {theme::kTitleText, At(8, 1), {Attr::Width, 90}}},
    {Style::VoltageColumn, {kColumn, Box(496, 0, 218, 127)}},
    {Style::ReadingTitle, {theme::kHeadingText, {Attr::Width, 218}}},
    {Style::ReadingValue, {theme::kTitleText, {Attr::Width, 218}, {Attr::FixedHeight, 28}}},

    {Style::DeviceBand, {Box(0, 207, 726, 229)}},
    {Style::Modules, {Box(18, 0, 335, 150), {Attr::TopMargin, 9}, {Attr::GapY, 2}}},
    {Style::DeviceTitle, {theme::kHeadingText, {Attr::Width, 335}}},
    {Style::DeviceLine, {kLine, {Attr::Width, 335}}},
    {Style::Storage, {Box(371, 0, 343, 188), {Attr::TopMargin, 9}, {Attr::GapY, 2}}},
    {Style::StorageList, {Size(343, 135), {Attr::Spacing, 2}}},
    {Style::MemoryProfile, {Box(18, 157, 338, 58), {Attr::GapX, 6}}},
    {Style::MemoryProfileTitle, {theme::kHeadingText, {Attr::Width, 338}, {Attr::FixedHeight, 25}}},
    {Style::MemoryProfileSelector,
     {theme::kComboBox, Size(kProfileSelectorWidth, 32), {Attr::TextSize, theme::kTextHelp}}},
    {Style::MemoryProfileText,
     {kLine, Size(kProfileTextWidth, 32), {Attr::AutoHeight, false}, {Attr::ItemVAlign, Align::Center}}},

    {Style::FanBand, {Box(0, 437, 726, 258)}},
    {Style::FanListTitle, {theme::kHeadingText, At(18, 9), {Attr::Width, 335}}},
    {Style::FanList, {Box(18, 42, 338, 50)}},
    {Style::FanRows, {Size(338, 44), {Attr::GapY, 5}}},
    {Style::FanRow, {Size(168, 44), {Attr::GapX, 9}}},
    {Style::FanIcon, {Size(31, 31)}},
    {Style::FanName, {theme::kCaptionText, Size(128, 15), {Attr::AutoHeight, false}}},
    {Style::FanSpeed, {theme::kValueText, {Attr::Width, 128}, {Attr::TextSize, theme::kTextBody}}},
    {Style::PreviewTitle, {theme::kHeadingText, At(371, 9), {Attr::Width, 335}}},
    {Style::PreviewFrame, {Box(400, 36, 270, 169), {Attr::Image, Picture::CurvePreviewFrame}}},
    {Style::Preview, {Box(400, 36, 270, 169), {Attr::PlotX, 17}}},
    {Style::FanButton, {kSmallButton, Box(414, 214, 242, 35), {Attr::ReportHover, true}}},

    {Style::SideColumn, {Box(727, 84, 290, 608)}},
    {Style::TuningPanel, {Box(0, 0, 290, kTuningPanelHeight)}},
    {Style::TuningTitle, {theme::kHeadingText, At(11, 7), {Attr::Width, 270}}},
    {Style::TuningHelp, {kDescription, At(11, 31), {Attr::Width, 270}}},
    {Style::QuietLabel, {kBarLabel, At(11, 84)}},
    {Style::PerformanceLabel, {kBarLabel, At(11, 111)}},
    {Style::EnergyLabel, {kBarLabel, At(11, 138)}},
    {Style::TuningBars, {Box(11, 103, 76, 58), {Attr::Image, Picture::NormalBars}}},
    {Style::TuningDial, {Box(140, 87, 90, 80), {Attr::Image, Picture::NormalDial}}},
    {Style::ModeButton,
     {theme::kListButton,
      Box(120, 174, 130, 32),
      {Attr::TextX, 0},
      {Attr::TextHAlign, Align::Center},
      {Attr::Font, kStrongFont},
      {Attr::FocusedFill, theme::kField},
      {Attr::HoverFocusedFill, theme::kField}}},
    {Style::PreviousMode,
     {kArrow, At(95, 178), {Attr::Image, Picture::PreviousMode}, {Attr::HoverImage, Picture::PreviousModeLit}}},
    {Style::NextMode,
     {kArrow, At(250, 178), {Attr::Image, Picture::NextMode}, {Attr::HoverImage, Picture::NextModeLit}}},
    {Style::TuningRule, {kRule, Box(10, 224, 271, 1)}},

    {Style::BootPanel, {Box(0, kBootPanelY, 290, kBootPanelHeight)}},
    {Style::BootTitle, {theme::kHeadingText, At(11, 8), {Attr::Width, 176}}},
    {Style::BootHelp, {kDescription, At(11, 32), {Attr::Width, 176}}},
    {Style::SwitchAll, {kSmallButton, Box(188, 12, 96, 35)}},
    {Style::BootList, {Box(10, 66, 271, kBootListHeight), {Attr::Orientation, 0}, {Attr::Spacing, 6}}},
    {Style::FloppyItem,
     {kBootItem,
      {Attr::Image, Picture::FloppyTile},
      {Attr::HoverImage, Picture::FloppyTileHover},
      {Attr::FocusedImage, Picture::FloppyTileFocused},
      {Attr::HoverFocusedImage, Picture::FloppyTileFocused}}},
    {Style::DiskItem,
     {kBootItem,
      {Attr::Image, Picture::DiskTile},
      {Attr::HoverImage, Picture::DiskTileHover},
      {Attr::FocusedImage, Picture::DiskTileFocused},
      {Attr::HoverFocusedImage, Picture::DiskTileFocused}}},
    {Style::CdItem,
     {kBootItem,
      {Attr::Image, Picture::CdTile},
      {Attr::HoverImage, Picture::CdTileHover},
      {Attr::FocusedImage, Picture::CdTileFocused},
      {Attr::HoverFocusedImage, Picture::CdTileFocused}}},
    {Style::UsbItem,
     {kBootItem,
      {Attr::Image, Picture::UsbTile},
      {Attr::HoverImage, Picture::UsbTileHover},
      {Attr::FocusedImage, Picture::UsbTileFocused},
      {Attr::HoverFocusedImage, Picture::UsbTileFocused}}},
    {Style::PcCardItem,
     {kBootItem,
      {Attr::Image, Picture::PcCardTile},
      {Attr::HoverImage, Picture::PcCardTileHover},
      {Attr::FocusedImage, Picture::PcCardTileFocused},
      {Attr::HoverFocusedImage, Picture::PcCardTileFocused}}},
    {Style::NetworkItem,
     {kBootItem,
      {Attr::Image, Picture::NetworkTile},
      {Attr::HoverImage, Picture::NetworkTileHover},
      {Attr::FocusedImage, Picture::NetworkTileFocused},
      {Attr::HoverFocusedImage, Picture::NetworkTileFocused}}},
    {Style::OtherItem,
     {kBootItem,
      {Attr::Image, Picture::OtherTile},
      {Attr::HoverImage, Picture::OtherTileHover},
      {Attr::FocusedImage, Picture::OtherTileFocused},
      {Attr::HoverFocusedImage, Picture::OtherTileFocused}}},
    {Style::BootMenuPanel, {Box(0, 541, 290, 66)}},
    {Style::BootMenuRule, {kRule, Box(10, 4, 271, 1)}},
    {Style::BootMenuButton, {kSmallButton, Box(7, 14, 277, 47), {Attr::TextSize, theme::kTextBody}}},

    {Style::Footer, {theme::kFooterRow}},
    {Style::FooterButton, {theme::kBarButton}},
    {Style::FooterDivider, {theme::kDivider}},
    {Style::FaqButton, {theme::kBarButton, {Attr::ReportHover, true}}},
};

}  // namespace

// The caller receives a table of its own to extend, while kStyles is constant. Attributes added
// with Set are therefore missing from the next table and have to be set again, as
// BuildBriskModePage does through PrepareChartStyles.
StyleTable BriskStyles() { return kStyles; }
