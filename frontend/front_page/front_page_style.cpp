/*
 * Describes the looks of the front page and its two panels as constant data. The rows of kCard go
 * into kTile and kBootItem, and these go into entries of kStyles, so a change to kCard reaches all
 * five tiles and all the boot items. FrontPageStyles hands out the finished table.
 */
#include "frontend/front_page/front_page_style.h"

#include "frontend/theme/styles.h"

namespace {

using Style = FrontStyle;

constexpr int kHorizontal = 1;
constexpr int kVertical = 0;

// Focused and hover-focused share one fill, so the pointer passing over the focused card does not
// change its colour.
constexpr StyleRow kCard[] = {
    theme::kControlFrame,
    {Attr::CornerRadius, theme::kPanelRadius},
    {Attr::Border, theme::kHairline},
    {Attr::Fill, theme::kPanel},
    {Attr::HoverFill, theme::kRaised},
    {Attr::FocusedFill, theme::kAccentDeep},
    {Attr::HoverFocusedFill, theme::kAccentDeep},
};

// The margin moves picture and caption down together: the picture's icon is at its top, the caption in its middle.
constexpr StyleRow kTile[] = {
    kCard,
    Size(176, 200),
    {Attr::VMargin, 46},
    {Attr::TextSize, theme::kTextHeading},
    {Attr::TextHAlign, Align::Center},
    {Attr::TextVAlign, Align::Center},
};

// Nine items of 50 make up the 450 height of either list, and a width of 600 leaves 16 of
// BootOrderList's 616 free.
constexpr StyleRow kBootItem[] = {
    kCard,
    Size(600, 50),
    {Attr::IconLayout, IconLayout::Left},
    {Attr::IconSize, 44},
    {Attr::LabelAutoHeight, true},
    {Attr::TextX, 0},
};

// Order matters within an entry: Entry gives its width of 912 after the 600 that kBootItem brings.
// The five tiles and four gaps take 5 * 176 + 4 * 8 = 912 of the 920 in Tiles. Both lists end at x
// 984: 368 + 616 and 56 + 928.
constexpr StyleGroup kStyles[] = {
    {Style::Root, {theme::kFullScreen, {Attr::NavigationMode, NavigationMode::TabRing}}},
    {Style::Background, {theme::kFullScreen, {Attr::Image, Picture::FrontBackdrop}}},
    {Style::Logo, {Box(59, 52, 134, 28), {Attr::Image, Picture::LogoLarge}}},
    {Style::Title, {theme::kTitleText, At(59, 120), {Attr::Width, 600}, {Attr::TextSize, theme::kTextDisplay}}},
    {Style::FooterLine,
     {theme::kBodyText, theme::kCentredText, At(0, 700), {Attr::Width, 1024}, {Attr::Foreground, theme::kTextMuted}}},

    {Style::Tiles, {Box(56, 280, 920, 210), {Attr::Orientation, kHorizontal}, {Attr::Spacing, 8}}},
    {Style::AdvancedTile, {kTile, {Attr::Image, Picture::TileAdvanced}}},
    {Style::ContinueTile, {kTile, {Attr::Image, Picture::TileContinue}}},
    {Style::ShellTile, {kTile, {Attr::Image, Picture::TileShell}}},
    {Style::BootPriorityTile, {kTile, {Attr::Image, Picture::TileBootPriority}}},
    {Style::BootMenuTile, {kTile, {Attr::Image, Picture::TileBootMenu}}},

    {Style::PanelButton, {theme::kButton, Box(798, 672, 170, 40)}},
    {Style::HeadingHint, {theme::kBodyText, Box(59, 240, 280, 22), {Attr::Foreground, theme::kTextMuted}}},
    {Style::Heading, {theme::kHeadingText, Box(59, 210, 280, 24)}},
    {Style::BootOrderList, {Box(368, 200, 616, 450), {Attr::Orientation, kVertical}}},
    {Style::FloppyOption, {kBootItem, {Attr::Icon, Picture::BootKindFloppy}}},
    {Style::DiskOption, {kBootItem, {Attr::Icon, Picture::BootKindDisk}}},
    {Style::DiscOption, {kBootItem, {Attr::Icon, Picture::BootKindDisc}}},
    {Style::UsbOption, {kBootItem, {Attr::Icon, Picture::BootKindUsb}}},
    {Style::EntryList, {Box(56, 200, 928, 450)}},
    {Style::Entry, {kBootItem, {Attr::Width, 912}, {Attr::Icon, Picture::BootEntry}}},
};

}  // namespace

// The array lives as long as the program, so the table may refer to it.
StyleTable FrontPageStyles() { return kStyles; }
