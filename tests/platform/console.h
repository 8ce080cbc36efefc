// The text console behind ConOut. It offers 80 x 25 and 100 x 31 and starts in the latter.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "uefi/protocol/simple_text_output.h"

namespace platform {

struct Cell {
    int column = 0;
    int row = 0;

    friend bool operator==(const Cell&, const Cell&) = default;
};

/// Without trailing blanks.
std::u16string ConsoleRow(int row);
/// A character for each column: the right half of a wide glyph is U+FFFF, a glyph cut in half U+FFFD.
std::u16string ConsoleColumns(int row);
/// The screen, or a rectangle of it, as lines of UTF-8 without trailing blanks and without empty lines at the end.
std::string ConsoleText();
std::string ConsoleText(Cell corner, int width, int height);

/// Where the text first stands within one row.
std::optional<Cell> FindOnConsole(std::u16string_view text);
bool ConsoleShows(std::u16string_view text);
uint8_t ConsoleAttribute(Cell cell);
/// Of the text's first cell; nothing when the text is not shown.
std::optional<uint8_t> ConsoleAttributeOf(std::u16string_view text);

/// Everything sent since the last call, as in "<at 0,3><color 1F>Hello<clear>".
std::string TakeConsoleTraffic();

/// Leaves only 80 x 25, and switches to it.
void RemoveWideConsoleMode();

std::string ToUtf8(std::u16string_view text);

}  // namespace platform
