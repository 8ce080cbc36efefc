// Measuring, cutting and wrapping text in screen cells, and the colour escapes that text may hold.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

constexpr std::u16string_view kEllipsis = u"...";

/// ESC [ intensity ; foreground ; background m, with ANSI colour codes. Any field may be empty.
struct ColorEscape {
    size_t length = 0;  ///< In characters, with the closing "m".
    std::optional<unsigned> intensity;
    std::optional<unsigned> foreground;
    std::optional<unsigned> background;
};

/// The escape that the text starts with.
std::optional<ColorEscape> ParseColorEscape(std::u16string_view text);
/// Also removes escapes that are spelled out with a backslash.
std::u16string StripColorEscapes(std::u16string_view text);

/// Every character counts, those of colour escapes too.
int TextWidthInCells(std::u16string_view text);
size_t CharsFittingInCells(std::u16string_view text, int cells);
std::u16string_view CutToCells(std::u16string_view text, int cells);
/// The text itself when it is at most `limit` cells wide, else its first `kept` cells and "...".
std::u16string CutWithEllipsis(std::u16string_view text, int limit, int kept);
/// The same, keeping as much as fits.
std::u16string CutWithEllipsis(std::u16string_view text, int limit);

/// Removes the first line from the text, with the CR, LF or CR LF that ends it.
std::u16string_view TakeLine(std::u16string_view& text, std::u16string_view* lineBreak = nullptr);
/// A break at the very end starts no further line.
std::vector<std::u16string_view> SplitLines(std::u16string_view text);
int WidestLineInCells(std::u16string_view text);
/// Breaks at spaces where it can, and repeats the colour in force at the start of each line.
std::vector<std::u16string> WrapText(std::u16string_view text, int width);
int CountWrappedLines(std::u16string_view text, int width);
