// The looks that pages share, as fragments for their style tables: {Style::Ok, {theme::kButton, Box(...)}}.
#pragma once

#include "gui/framework/fonts.h"
#include "gui/framework/style.h"
#include "gui/widgets/button.h"
#include "gui/widgets/packing_layout.h"
#include "gui/widgets/page_container.h"
#include "resources/picture_ids.h"
#include "resources/theme.h"

namespace theme {

// Text items. Give them a place and a width; they wrap and grow downward.

inline constexpr StyleRow kBodyText[] = {
    {Attr::TextSize, kTextBody},
    {Attr::Foreground, kText},
    {Attr::GreyedForeground, kTextGreyed},
    {Attr::AutoHeight, true},
};
inline constexpr StyleRow kCaptionText[] = {kBodyText, {Attr::TextSize, kTextSmall}, {Attr::Foreground, kTextMuted}};
inline constexpr StyleRow kValueText[] = {kBodyText, {Attr::TextSize, kTextSmall}, {Attr::Font, kStrongFont}};
inline constexpr StyleRow kTitleText[] = {kBodyText, {Attr::TextSize, kTextTitle}, {Attr::Font, kStrongFont}};
inline constexpr StyleRow kHeadingText[] = {kTitleText, {Attr::TextSize, kTextHeading}, {Attr::Foreground, kAccent}};
// It keeps its box, and what does not fit is cut.
inline constexpr StyleRow kHelpText[] = {
    kBodyText,
    {Attr::TextSize, kTextHelp},
    {Attr::AutoHeight, false},
    {Attr::ItemVAlign, Align::Start},
};
inline constexpr StyleRow kCentredText[] = {{Attr::ItemHAlign, Align::Center}};

inline constexpr StyleRow kSeparator[] = {{Attr::Foreground, kHairline}};

// Controls. Their frame lies three pixels inside their box.

inline constexpr StyleRow kControlFrame[] = {
    {Attr::DrawFill, true},
    {Attr::DrawBorder, true},
    {Attr::DrawShadow, false},
    {Attr::CornerRadius, kControlRadius},
    {Attr::TextSize, kTextBody},
    {Attr::Foreground, kText},
    {Attr::FocusedForeground, kText},
    {Attr::HoverForeground, kText},
    {Attr::HoverFocusedForeground, kText},
    {Attr::GreyedForeground, kTextGreyed},
    {Attr::Border, kOutline},
    {Attr::FocusedBorder, kAccent},
    {Attr::HoverBorder, kTextSoft},
    {Attr::HoverFocusedBorder, kAccent},
    {Attr::GreyedBorder, kHairline},
    {Attr::Fill, kField},
    {Attr::FocusedFill, kField},
    {Attr::HoverFill, kField},
    {Attr::HoverFocusedFill, kField},
    {Attr::GreyedFill, kClear},
};

inline constexpr StyleRow kButton[] = {
    kControlFrame,
    {Attr::TextHAlign, Align::Center},
    {Attr::TextVAlign, Align::Center},
    {Attr::FocusedForeground, kTextOnAccent},
    {Attr::HoverForeground, kAccent},
    {Attr::HoverFocusedForeground, kTextOnAccent},
    {Attr::Border, kTextMuted},
    {Attr::HoverBorder, kAccentStrong},
    {Attr::GreyedBorder, kTextGreyed},
    {Attr::Fill, kClear},
    {Attr::FocusedFill, kAccentStrong},
    {Attr::HoverFill, kClear},
    {Attr::HoverFocusedFill, kAccent},
};

// A button that is an entry of a list: no frame until the pointer or the focus comes.
inline constexpr StyleRow kListButton[] = {
    kControlFrame,
    {Attr::TextVAlign, Align::Center},
    {Attr::TextX, 14},
    {Attr::Foreground, kTextSoft},
    {Attr::Border, kClear},
    {Attr::HoverBorder, kClear},
    {Attr::GreyedBorder, kClear},
    {Attr::Fill, kClear},
    {Attr::FocusedFill, kFocusWash},
    {Attr::HoverFill, kHoverWash},
    {Attr::HoverFocusedFill, kFocusWash},
};

inline constexpr StyleRow kEditBox[] = {kControlFrame, {Attr::TextX, 12}};

// The colour is the track's; the bar has its own.
inline constexpr StyleRow kProgressBar[] = {{Attr::Background, kOutline}, {Attr::Foreground, kAccent}};

// The rows of a list box, or of a combo box's drop-down.
inline constexpr StyleRow kListRows[] = {
    {Attr::ListForeground, kText},
    {Attr::FocusedListForeground, kAccent},
    {Attr::HoverListForeground, kAccent},
    {Attr::RowForeground, kText},
    {Attr::FocusedRowForeground, kText},
    {Attr::FocusedRowBackground, kAccentMedium},
    {Attr::HoverRowForeground, kText},
    {Attr::HoverRowBackground, kAccentSoft},
    {Attr::HoverFocusedRowForeground, kText},
    {Attr::HoverFocusedRowBackground, kAccentMedium},
};
inline constexpr StyleRow kListBox[] = {kControlFrame, kListRows, {Attr::FocusedBorder, kOutline}};

inline constexpr StyleRow kComboBox[] = {
    kControlFrame,
    kListRows,
    {Attr::TextHAlign, Align::Start},
    {Attr::TextX, 9},
    {Attr::HMargin, 3},
    {Attr::VMargin, 3},
    {Attr::ButtonWidth, 20},
    {Attr::ButtonHeight, 20},
    {Attr::Image, Picture::ChevronDown},
    {Attr::FocusedImage, Picture::ChevronDownLit},
    {Attr::HoverImage, Picture::ChevronDownLit},
};

inline constexpr StyleRow kSwitch[] = {
    Size(126, 32),
    {Attr::Foreground, kTextSoft},
    {Attr::FocusedForeground, kText},
    {Attr::HoverForeground, kText},
    {Attr::HoverFocusedForeground, kText},
    {Attr::GreyedForeground, kTextGreyed},
    {Attr::OnImage, Picture::SwitchOn},
    {Attr::OffImage, Picture::SwitchOff},
    {Attr::HoverOnImage, Picture::SwitchOnHover},
    {Attr::HoverOffImage, Picture::SwitchOffHover},
    {Attr::FocusedOnImage, Picture::SwitchOnFocused},
    {Attr::FocusedOffImage, Picture::SwitchOffFocused},
    {Attr::HoverFocusedOnImage, Picture::SwitchOnFocused},
    {Attr::HoverFocusedOffImage, Picture::SwitchOffFocused},
    {Attr::GreyedOnImage, Picture::SwitchOnGreyed},
    {Attr::GreyedOffImage, Picture::SwitchOffGreyed},
};

// Dialogs: a band across the dimmed page.

inline constexpr StyleRow kFullScreen[] = {Box(0, 0, kScreenWidth, kScreenHeight)};
inline constexpr StyleRow kDimmer[] = {kFullScreen, {Attr::Background, kBlack}, {Attr::Alpha, 70}};
inline constexpr StyleRow kDialogBand[] = {
    Box(0, 229, kScreenWidth, 350), {Attr::Background, kDialog}, {Attr::Image, Picture::DialogBand}};
inline constexpr StyleRow kDialogButton[] = {kButton, Size(130, 35)};

// The frame of the two mode pages

inline constexpr StyleRow kPageBackground[] = {kFullScreen, {Attr::Image, Picture::Background}};
inline constexpr StyleRow kHeaderBand[] = {Box(0, 0, kScreenWidth, 80), {Attr::Image, Picture::Header}};
inline constexpr StyleRow kFooterBand[] = {Box(0, 702, kScreenWidth, 66), {Attr::Image, Picture::Footer}};
inline constexpr StyleRow kLogo[] = {Box(19, 15, 67, 14), {Attr::Image, Picture::Logo}};
inline constexpr StyleRow kDivider[] = {Size(3, 24), {Attr::Image, Picture::Divider}};

// "UEFI Setup / <mode>" beside the logo: a row that packs its two texts around the separator, each as wide as it reads.
inline constexpr int kHeaderTitleSize = 15;
inline constexpr int kHeaderTitleHeight = 24;
inline constexpr StyleRow kHeaderTitle[] = {Box(105, 11, 360, kHeaderTitleHeight), {Attr::GapX, 9}};
inline constexpr StyleRow kHeaderTitleSetup[] = {
    {Attr::TextSize, kHeaderTitleSize}, {Attr::Foreground, kTextMuted},     {Attr::AutoWidth, true},
    {Attr::AutoHeight, false},          {Attr::Height, kHeaderTitleHeight},
};
inline constexpr StyleRow kHeaderTitleSeparator[] = {Size(6, kHeaderTitleHeight),
                                                     {Attr::Image, Picture::TitleSeparator}};
inline constexpr StyleRow kHeaderTitleMode[] = {
    kHeaderTitleSetup, {Attr::Font, kStrongFont}, {Attr::Foreground, kText}};

inline constexpr StyleRow kClock[] = {
    Box(0, 0, 170, 36),
    {Attr::Foreground, kTextSoft},
    {Attr::FocusedForeground, kAccent},
    {Attr::HoverForeground, kText},
    {Attr::Icon, Picture::ClockGear},
};

// A button of the header or the footer, as wide as its text.
inline constexpr StyleRow kBarButton[] = {
    Size(150, 26),
    {Attr::TextSize, kTextBody},
    {Attr::TextAutoSize, true},
    {Attr::Foreground, kTextSoft},
    {Attr::FocusedForeground, kAccent},
    {Attr::HoverForeground, kText},
    {Attr::HoverFocusedForeground, kAccent},
    {Attr::FocusedImage, Picture::Underline},
    {Attr::HoverImage, Picture::UnderlineHover},
    {Attr::HoverFocusedImage, Picture::Underline},
};
inline constexpr StyleRow kHeaderButton[] = {
    kBarButton,
    {Attr::IconLayout, IconLayout::Left},
    {Attr::IconSize, 20},
    {Attr::ReportHover, true},
};
inline constexpr StyleRow kLanguageButton[] = {
    kHeaderButton,
    {Attr::Icon, Picture::Language},
    {Attr::FocusedIcon, Picture::LanguageLit},
    {Attr::HoverIcon, Picture::LanguageLit},
    {Attr::HoverFocusedIcon, Picture::LanguageLit},
};
inline constexpr StyleRow kFooterRow[] = {Box(0, 708, kScreenWidth, 29), {Attr::PackingMode, PackingMode::FromRight}};

}  // namespace theme
