// The look of the setup rows. Every prompt and every value starts in the same column, whatever its row holds.
#include "frontend/advanced/advanced_style.h"
#include "frontend/bridge/engine_rows.h"
#include "frontend/theme/styles.h"

namespace {

constexpr int kRowWidth = 792;
constexpr int kLineHeight = 32;
constexpr int kTextLineHeight = 24;
constexpr int kGap = 4;
constexpr int kArrowWidth = 20;
constexpr int kPromptX = 30;
constexpr int kPromptWidth = 448;
constexpr int kValueWidth = 304;
constexpr int kFullWidth = kPromptWidth + kGap + kValueWidth;
constexpr int kModulePromptWidth = 240;
constexpr int kColumnWidth = 64;

constexpr StyleRow kRow[] = {
    Size(kRowWidth, kLineHeight),
    {Attr::AutoHeight, true},
    {Attr::LeftMargin, kPromptX},
    {Attr::TopMargin, 3},
    {Attr::GapX, kGap},
    {Attr::FocusedBackground, theme::kFocusWash},
    {Attr::HoverBackground, theme::kHoverWash},
};
constexpr StyleRow kArrowRow[] = {kRow, {Attr::LeftMargin, kPromptX - kArrowWidth - kGap}};

constexpr StyleRow kPrompt[] = {theme::kBodyText, Size(kPromptWidth, kLineHeight), {Attr::FixedHeight, kLineHeight}};
constexpr StyleRow kTextLine[] = {
    kPrompt,
    {Attr::Height, kTextLineHeight},
    {Attr::FixedHeight, kTextLineHeight},
    {Attr::Foreground, theme::kTextMuted},
};
constexpr StyleRow kTextValue[] = {kTextLine, {Attr::Width, kValueWidth}, {Attr::Foreground, theme::kTextSoft}};
constexpr StyleRow kSubtitle[] = {
    kPrompt,
    {Attr::Width, kFullWidth},
    {Attr::Font, kStrongFont},
    {Attr::Foreground, theme::kAccent},
};

constexpr StyleRow kLink[] = {
    Size(kFullWidth, kLineHeight),
    {Attr::TextSize, theme::kTextBody},
    {Attr::TextVAlign, Align::Center},
    {Attr::Foreground, theme::kText},
    {Attr::FocusedForeground, theme::kAccent},
    {Attr::HoverForeground, theme::kText},
    {Attr::HoverFocusedForeground, theme::kAccent},
    {Attr::GreyedForeground, theme::kTextGreyed},
};

constexpr StyleRow kEditBox[] = {theme::kEditBox, Size(kValueWidth, kLineHeight), {Attr::Immediate, true}};

constexpr StyleRow kPicker[] = {
    theme::kControlFrame,
    Size(kValueWidth, kLineHeight),
    {Attr::TextX, 12},
    {Attr::FocusedForeground, theme::kAccent},
    {Attr::HoverForeground, theme::kAccent},
    {Attr::LeftMargin, 14},
    {Attr::TopMargin, 10},
    {Attr::GapX, 6},
    {Attr::GapY, 2},
    {Attr::ColumnWidth, 88},
    {Attr::ColumnHeight, 26},
    {Attr::PickerButtonWidth, 135},
    {Attr::PickerButtonHeight, 26},
    {Attr::UpImage, Picture::ChevronUp},
    {Attr::HoverUpImage, Picture::ChevronUpLit},
    {Attr::DownImage, Picture::ChevronDown},
    {Attr::HoverDownImage, Picture::ChevronDownLit},
    {Attr::SetImage, Picture::PickerButton},
    {Attr::HoverSetImage, Picture::PickerButtonHover},
    {Attr::CancelImage, Picture::PickerButton},
    {Attr::HoverCancelImage, Picture::PickerButtonHover},
};

constexpr StyleRow PromptBeside(int columns) { return {Attr::Width, kPromptWidth - columns * (kColumnWidth + kGap)}; }

constexpr StyleGroup kStyles[] = {
    {PageStyle::Page, {Box(0, 0, 837, 466)}},
    {PageStyle::Frame, {Box(12, 0, 820, 466), {Attr::Image, Picture::PagePanel}}},
    {PageStyle::RowList, {Box(20, 5, 812, 456)}},

    {RowStyle::Row, {kRow}},
    {RowStyle::BackRow, {kArrowRow}},
    {PageStyle::LinkRow, {kArrowRow}},
    {PageStyle::PickerRow, {kRow}},
    {PageStyle::TextRow, {kRow, {Attr::TopMargin, 1}, {Attr::FocusedBackground, 0}, {Attr::HoverBackground, 0}}},

    {PageStyle::LinkArrow, {Size(kArrowWidth, kLineHeight), {Attr::Image, Picture::LinkArrow}}},
    {PageStyle::BackArrow, {Size(kArrowWidth, kLineHeight), {Attr::Image, Picture::BackArrow}}},
    {PageStyle::BackButton, {kLink, {Attr::Font, kStrongFont}}},
    {PageStyle::Separator, {theme::kSeparator, Size(kFullWidth - 3, 12)}},

    {RowStyle::Prompt, {kPrompt}},
    {RowStyle::CheckBoxPrompt, {kPrompt}},
    {RowStyle::OneOfPrompt, {kPrompt}},
    {RowStyle::Link, {kLink}},
    {RowStyle::Subtitle, {kSubtitle}},
    {RowStyle::TextPrompt, {kTextLine, {Attr::Width, kPromptWidth + 12}}},
    {RowStyle::TextValue, {kTextValue, {Attr::Width, kValueWidth - 12}}},
    {PageStyle::ModulePrompt, {kTextLine, {Attr::Width, kModulePromptWidth}}},
    {PageStyle::ModuleValue, {kTextValue, {Attr::Width, kFullWidth - kModulePromptWidth - kGap}}},

    {PageStyle::PromptBesideOneColumn, {kPrompt, PromptBeside(1)}},
    {PageStyle::PromptBesideTwoColumns, {kPrompt, PromptBeside(2)}},
    {PageStyle::PromptBesideThreeColumns, {kPrompt, PromptBeside(3)}},
    {PageStyle::PromptBesideFourColumns, {kPrompt, PromptBeside(4)}},
    {PageStyle::LiveColumn,
     {Size(kColumnWidth, kLineHeight), {Attr::Image, Picture::LiveValue}, {Attr::TextSize, theme::kTextSmall}}},

    {PageStyle::SensorPrompt, {kPrompt, {Attr::GreyedForeground, theme::kTextSoft}}},
    {PageStyle::SensorValue,
     {theme::kComboBox,
      Size(kValueWidth, kLineHeight),
      {Attr::Font, kStrongFont},
      {Attr::GreyedForeground, theme::kText},
      {Attr::GreyedBorder, theme::kClear},
      {Attr::ButtonWidth, 0}}},

    {RowStyle::CheckBox, {theme::kSwitch}},
    {RowStyle::OneOf, {theme::kComboBox, Size(kValueWidth, kLineHeight)}},
    {RowStyle::EditBox, {kEditBox}},
    {RowStyle::Password, {kEditBox}},
    {RowStyle::Date, {kPicker}},
    {RowStyle::Time, {kPicker}},
};

}  // namespace

StyleTable RowStyles() { return kStyles; }
