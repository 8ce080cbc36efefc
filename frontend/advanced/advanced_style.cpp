#include "frontend/advanced/advanced_style.h"

#include "frontend/theme/styles.h"

namespace {

using Style = AdvancedStyle;

constexpr int kMonitorTickPeriod = 2;  // In tenths of a second.
// The panel leaves the screen's right edge the margin that the page's frame leaves at the left.
constexpr int kMonitorX = 840;
constexpr int kMonitorWidth = 172;
constexpr int kMonitorMargin = 8;
constexpr int kMonitorTextWidth = kMonitorWidth - 2 * kMonitorMargin;
constexpr int kMonitorIconWidth = 18;
constexpr int kMonitorIconGap = 5;
constexpr int kReadingGap = 4;
constexpr int kReadingWidth = (kMonitorTextWidth - kReadingGap) / 2;
constexpr int kReadingHeight = 58;  // Room for a label of two lines.

constexpr StyleGroup kStyles[] = {
    {Style::Root, {theme::kFullScreen, {Attr::NavigationMode, NavigationMode::TabRing}}},
    {Style::Background, {theme::kPageBackground}},
    {Style::HeaderBand, {theme::kHeaderBand}},
    {Style::FooterBand, {theme::kFooterBand}},
    {Style::Logo, {theme::kLogo}},
    {Style::Title, {theme::kHeaderTitle}},
    {Style::TitleSetup, {theme::kHeaderTitleSetup}},
    {Style::TitleSeparator, {theme::kHeaderTitleSeparator}},
    {Style::TitleMode, {theme::kHeaderTitleMode}},
    {Style::VersionLine, {theme::kBodyText, theme::kCentredText, At(0, 738), {Attr::Width, theme::kScreenWidth}}},

    {Style::SetupArea, {Box(0, 81, 1024, 607), {Attr::NavigationMode, NavigationMode::Ring}}},
    {Style::TabBar, {Box(44, 0, 749, 29), {Attr::LeadingMargin, 6}, {Attr::Spacing, 28}}},
    {Style::Tab,
     {theme::kBarButton,
      Size(200, 29),
      {Attr::VMargin, 4},
      {Attr::Font, kStrongFont},
      {Attr::Foreground, theme::kTextMuted},
      {Attr::ActiveForeground, theme::kAccent},
      {Attr::ActivateOnFocus, true}}},
    {Style::PageArea,
     {Box(0, 30, 837, 466), {Attr::ClipChildren, true}, {Attr::NavigationMode, NavigationMode::Through}}},
    {Style::HelpPanel, {Box(12, 504, 820, 103), {Attr::Image, Picture::HelpPanel}}},
    {Style::HelpLine, {theme::kHelpText, Box(50, 514, 777, 88)}},

    {Style::Header, {Box(0, 0, 1024, 75)}},
    {Style::ClockHolder, {Box(18, 40, 170, 36)}},
    {Style::Clock, {theme::kClock}},
    {Style::HeaderDivider, {theme::kDivider, At(198, 46)}},
    {Style::HeaderButtons, {Box(214, 45, 800, 26), {Attr::Spacing, 22}, {Attr::NoWrap, true}}},
    {Style::LanguageButton, {theme::kLanguageButton}},
    {Style::FavouritesButton,
     {theme::kHeaderButton,
      {Attr::Icon, Picture::Favourite},
      {Attr::FocusedIcon, Picture::FavouriteLit},
      {Attr::HoverIcon, Picture::FavouriteLit},
      {Attr::HoverFocusedIcon, Picture::FavouriteLit}}},
    {Style::FanButton,
     {theme::kHeaderButton,
      {Attr::Icon, Picture::Fan},
      {Attr::FocusedIcon, Picture::FanLit},
      {Attr::HoverIcon, Picture::FanLit},
      {Attr::HoverFocusedIcon, Picture::FanLit}}},
    {Style::HotKeysButton,
     {theme::kHeaderButton,
      {Attr::Icon, Picture::HotKeys},
      {Attr::FocusedIcon, Picture::HotKeysLit},
      {Attr::HoverIcon, Picture::HotKeysLit},
      {Attr::HoverFocusedIcon, Picture::HotKeysLit}}},

    {Style::Footer, {theme::kFooterRow}},
    {Style::FooterButton, {theme::kBarButton}},
    {Style::FaqButton, {theme::kBarButton, {Attr::ReportHover, true}}},
    {Style::FooterDivider, {theme::kDivider}},

    {Style::Monitor, {Box(kMonitorX, 80, kMonitorWidth, 608), {Attr::TickPeriod, kMonitorTickPeriod}}},
    {Style::MonitorPanel, {Box(0, 31, kMonitorWidth, 577), {Attr::Image, Picture::MonitorPanel}}},
    {Style::MonitorList, {Box(kMonitorMargin, 42, kMonitorTextWidth, 560)}},
    {Style::MonitorTitleRow, {Size(kMonitorTextWidth, 30), {Attr::GapX, kMonitorIconGap}}},
    {Style::MonitorIcon, {Size(kMonitorIconWidth, 24), {Attr::Image, Picture::MonitorIcon}}},
    {Style::MonitorTitle,
     {theme::kBodyText,
      Size(kMonitorTextWidth - kMonitorIconWidth - kMonitorIconGap, 24),
      {Attr::Font, kStrongFont},
      {Attr::FixedHeight, 24}}},
    {Style::GroupTitle,
     {theme::kHeadingText, Size(kMonitorTextWidth, 30), {Attr::FixedHeight, 30}, {Attr::TextSize, theme::kTextBody}}},
    {Style::GroupRule, {theme::kSeparator, Size(kMonitorTextWidth - 8, 16)}},
    {Style::ReadingLine, {Size(kMonitorTextWidth, kReadingHeight), {Attr::GapX, kReadingGap}}},
    {Style::Reading, {Size(kReadingWidth, kReadingHeight)}},
    {Style::ReadingLabel, {theme::kCaptionText, {Attr::Width, kReadingWidth}}},
    {Style::ReadingValue, {theme::kValueText, {Attr::Width, kReadingWidth}}},
};

}  // namespace

StyleTable AdvancedPageStyles() { return kStyles; }
