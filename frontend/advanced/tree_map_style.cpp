#include "frontend/advanced/tree_map_style.h"

#include "frontend/theme/styles.h"

namespace {

using Style = TreeMapStyle;

constexpr StyleRow kCardTitle[] = {
    theme::kTitleText,
    {Attr::TextSize, theme::kTextHeading},
    {Attr::AutoHeight, false},
};

constexpr StyleRow kItem[] = {
    Size(470, 23),
    {Attr::AutoHeight, true},
    {Attr::TextSize, theme::kTextBody},
    {Attr::FocusedBackground, theme::kFocusWash},
    {Attr::HoverBackground, theme::kHoverWash},
    {Attr::ActionImage, Picture::AddShortcut},
    {Attr::HoverActionImage, Picture::AddShortcutLit},
};

constexpr StyleRow kFooterButton[] = {theme::kButton, Size(170, 38)};

constexpr StyleGroup kStyles[] = {
    {Style::Root, {theme::kFullScreen, {Attr::NavigationMode, NavigationMode::TabRing}}},
    {Style::Background, {theme::kFullScreen, {Attr::Image, Picture::TreeMapBackground}}},
    {Style::HeaderBand, {theme::kHeaderBand}},
    {Style::Logo, {Box(19, 26, 134, 28), {Attr::Image, Picture::LogoLarge}}},
    {Style::Title, {kCardTitle, Box(52, 93, 340, 42)}},
    {Style::ShortcutTitle, {kCardTitle, Box(722, 93, 284, 42)}},

    {Style::TabColumn, {Box(16, 142, 162, 448)}},
    {Style::Tabs, {Box(0, 0, 162, 448)}},
    {Style::Tab, {theme::kListButton, Size(162, 38), {Attr::ActiveForeground, theme::kAccent}}},
    {Style::Trees, {Box(188, 145, 482, 442), {Attr::ClipChildren, true}}},
    {Style::Tree, {Box(0, 0, 482, 442), {Attr::Spacing, 3}}},
    {Style::Item, {kItem}},
    {Style::LinkItem,
     {kItem,
      {Attr::Expandable, true},
      {Attr::GapY, 3},
      {Attr::ExpandedImage, Picture::ChevronDownLit},
      {Attr::CollapsedImage, Picture::ChevronRightLit}}},

    {Style::TreeButtons, {Box(400, 100, 264, 28)}},
    {Style::ToggleLabel,
     {theme::kCaptionText, Box(0, 0, 152, 28), {Attr::AutoHeight, false}, {Attr::ItemHAlign, Align::End}}},
    {Style::ExpandAll,
     {Box(160, 0, 28, 28),
      {Attr::Image, Picture::ExpandAll},
      {Attr::FocusedImage, Picture::ExpandAllFocused},
      {Attr::HoverImage, Picture::ExpandAllHover},
      {Attr::HoverFocusedImage, Picture::ExpandAllFocused}}},
    {Style::CollapseAll,
     {Box(160, 0, 28, 28),
      {Attr::Image, Picture::CollapseAll},
      {Attr::FocusedImage, Picture::CollapseAllFocused},
      {Attr::HoverImage, Picture::CollapseAllHover},
      {Attr::HoverFocusedImage, Picture::CollapseAllFocused}}},
    {Style::PageUp,
     {Box(202, 0, 28, 28),
      {Attr::Image, Picture::PageUp},
      {Attr::FocusedImage, Picture::PageUpFocused},
      {Attr::HoverImage, Picture::PageUpHover},
      {Attr::HoverFocusedImage, Picture::PageUpFocused}}},
    {Style::PageDown,
     {Box(236, 0, 28, 28),
      {Attr::Image, Picture::PageDown},
      {Attr::FocusedImage, Picture::PageDownFocused},
      {Attr::HoverImage, Picture::PageDownHover},
      {Attr::HoverFocusedImage, Picture::PageDownFocused}}},

    {Style::ShortcutArea, {Box(692, 145, 319, 442), {Attr::ClipChildren, true}}},
    {Style::Shortcuts, {Box(0, 0, 319, 442)}},
    {Style::Shortcut,
     {Size(304, 26),
      {Attr::TextSize, theme::kTextBody},
      {Attr::TextX, 8},
      {Attr::Foreground, theme::kTextSoft},
      {Attr::FocusedForeground, theme::kText},
      {Attr::HoverForeground, theme::kText},
      {Attr::HoverFocusedForeground, theme::kText},
      {Attr::Background, theme::kClear},
      {Attr::FocusedBackground, theme::kFocusWash},
      {Attr::HoverBackground, theme::kHoverWash},
      {Attr::HoverFocusedBackground, theme::kFocusWash},
      {Attr::IndicatorImage, Picture::RemoveShortcut},
      {Attr::HoverIndicatorImage, Picture::RemoveShortcutLit}}},

    {Style::Buttons, {Box(493, 716, 522, 38)}},
    {Style::RecoverButton, {kFooterButton, At(0, 0)}},
    {Style::DeleteButton, {kFooterButton, At(176, 0)}},
    {Style::ExitButton, {kFooterButton, At(352, 0)}},
    {Style::HelpPanel, {Box(12, 606, 1000, 86), {Attr::Image, Picture::TreeMapHelpPanel}}},
    {Style::HelpLine, {theme::kHelpText, Box(50, 616, 950, 70)}},
    {Style::KeyHints, {theme::kCaptionText, Box(19, 706, 466, 58), {Attr::AutoHeight, false}}},
};

}  // namespace

StyleTable TreeMapStyles() { return kStyles; }
