#include "gui/widgets/option_markup.h"

#include <algorithm>

#include "gui/widgets/value_text.h"

namespace {

constexpr size_t kLengthAt = 4;
constexpr size_t kLengthDigits = 2;

constexpr size_t kForegroundAt = 7;
constexpr size_t kBackgroundAt = 16;
constexpr size_t kColourDigits = 8;
constexpr size_t kColouredTextAt = 25;

constexpr size_t kDisplayOptionCount = 3;
constexpr size_t kDisplayModeAt = 2;
constexpr size_t kDisplayColourAt = 7;
constexpr size_t kDisplayBracketAt = 12;
constexpr size_t kLongestDisplayText = 128;
constexpr raster::Color kDisplayRed = 0xFFFF0037;

uint32_t HexField(std::u16string_view option, size_t at, size_t digits) {
    return static_cast<uint32_t>(ParseHexText(option.substr(at, digits)).value_or(0));
}

}  // namespace

std::optional<ColourMarkup> ParseColourMarkup(std::u16string_view option) {
    if (option.size() < kColouredTextAt || !option.starts_with(u"[:C")) return std::nullopt;
    return ColourMarkup{option.substr(kColouredTextAt, HexField(option, kLengthAt, kLengthDigits)),
                        HexField(option, kForegroundAt, kColourDigits), HexField(option, kBackgroundAt, kColourDigits)};
}

void ReadShownEntries(OptionTexts& options, size_t chosen) {
    if (chosen < options.Count()) options.Entry(chosen);
    if (options.Count() == kDisplayOptionCount) options.Entry(kDisplayOptionCount - 1);
}

std::optional<DisplayMarkup> ParseDisplayMarkup(const OptionTexts& options) {
    if (options.Count() != kDisplayOptionCount) return std::nullopt;
    const std::u16string_view option = options.Shown(kDisplayOptionCount - 1);
    if (option.size() <= kDisplayBracketAt || !option.starts_with(u"[:") || option[kDisplayBracketAt] != u']') {
        return std::nullopt;
    }
    const size_t length = std::min<size_t>(HexField(option, kLengthAt, kLengthDigits), kLongestDisplayText);
    return DisplayMarkup{option[kDisplayModeAt] != u'N', option.substr(kDisplayBracketAt + 1, length),
                         option[kDisplayColourAt] == u'R' ? kDisplayRed : raster::kWhite};
}
