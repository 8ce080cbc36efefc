/*
 * Keeps a text screen in memory, one character and one color attribute for each column, and serves
 * it through the firmware's text output protocol. Code writes through ConOut or StdErr, which
 * share one protocol and one cursor; OutputString turns strings into cells, wrapping and scrolling
 * as it goes. Tests read those cells back as text, positions or attributes, or take the log of
 * what was sent. Mode, rows and log sit in one lasting Console. SetUpConsole must run first, since
 * it creates the rows and hooks the protocol into gST.
 */
#include "tests/platform/console.h"

#include <algorithm>

#include "tests/platform/internal.h"
#include "uefi/base/format.h"
#include "uefi/base/protocols.h"
#include "uefi/protocol/simple_text_input.h"

namespace platform {
namespace {

using Output = EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL;

struct ModeSize {
    int columns;
    int rows;
};

// Mode 1 is reserved for 80 x 50, which the display is too small for.
constexpr ModeSize kModes[] = {{80, 25}, {0, 0}, {100, 31}};
constexpr int kWideMode = 2;
constexpr size_t kAttributeMask = 0x7F;
constexpr char16_t kRightHalf = 0xFFFF;
constexpr char16_t kHalfGlyph = 0xFFFD;  // The left half of a wide glyph, cut off.

struct Row {
    std::u16string cells;
    std::vector<uint8_t> attributes;
};

struct Console {
    Output output;
    SIMPLE_TEXT_OUTPUT_MODE mode{std::size(kModes), kWideMode, EFI_LIGHTGRAY, 0, 0, true};
    std::vector<Row> rows;
    std::string traffic;
};

SIMPLE_TEXT_OUTPUT_MODE& Mode() { return Lasting<Console>().mode; }
std::vector<Row>& Rows() { return Lasting<Console>().rows; }
const ModeSize& Size() { return kModes[Mode().Mode]; }
void Record(const std::string& what) { Lasting<Console>().traffic += what; }

// Takes the current attribute, so a row that scrolls in has the color that was set last.
Row BlankRow() {
    const auto columns = static_cast<size_t>(Size().columns);
    return {std::u16string(columns, u' '), std::vector(columns, static_cast<uint8_t>(Mode().Attribute))};
}

// Right halves go first, so that a wide glyph counts as one character again. In a blank row
// find_last_not_of gives npos, which plus one wraps to 0, and the whole string is erased.
std::u16string Visible(std::u16string cells) {
    std::erase(cells, kRightHalf);
    return cells.erase(cells.find_last_not_of(u' ') + 1);
}

// On the last row the cursor stays and the text moves up instead. One row goes and one comes, so
// the number of rows still matches the mode.
void NextRow() {
    if (Mode().CursorRow + 1 < Size().rows) {
        ++Mode().CursorRow;
        return;
    }
    Rows().erase(Rows().begin());
    Rows().push_back(BlankRow());
}

void PutCell(char16_t character) {
    Row& row = Rows()[Mode().CursorRow];
    row.cells[Mode().CursorColumn] = character;
    row.attributes[Mode().CursorColumn] = static_cast<uint8_t>(Mode().Attribute);
    // The cursor moves on as soon as the last column is filled: in 80 x 25 a character at column
    // 79 leaves it at column 0 of the next row, and one in the bottom right cell scrolls the
    // screen.
    if (++Mode().CursorColumn < Size().columns) return;
    Mode().CursorColumn = 0;
    NextRow();
}

EFI_STATUS OutputString(Output*, const char16_t* text) {
    RequireTplAtMost(TPL_NOTIFY, "OutputString");
    Record(ToUtf8(text));
    for (std::u16string_view rest{text}; !rest.empty(); rest.remove_prefix(1)) {
        const char16_t character = rest.front();
        // A carriage return keeps the row and a line feed keeps the column, so a bare line feed at
        // column 5 goes on at column 5 of the row below.
        if (character == CHAR_CARRIAGE_RETURN) {
            Mode().CursorColumn = 0;
        } else if (character == CHAR_LINEFEED) {
            NextRow();
        } else if (character == CHAR_BACKSPACE) {
            Mode().CursorColumn = std::max(Mode().CursorColumn - 1, 0);
        } else {
            // As on the platform's own console, a character takes one column and the string's picture is cut to its
            // columns: a wide glyph shows whole only where the string gives it the next column, which it covers.
            const bool wide = HasWideGlyph(character);
            PutCell(wide && rest.size() == 1 ? kHalfGlyph : character);
            if (!wide || rest.size() == 1) continue;
            // The covered character is dropped, whatever it is, though the traffic has it. A wide
            // glyph, a blank and "A" fill three cells: the glyph, its right half and "A".
            rest.remove_prefix(1);
            PutCell(kRightHalf);
        }
    }
    return EFI_SUCCESS;
}

EFI_STATUS QueryMode(Output*, size_t mode, size_t* columns, size_t* rows) {
    if (mode >= static_cast<size_t>(Mode().MaxMode) || kModes[mode].rows == 0) return EFI_UNSUPPORTED;
    *columns = kModes[mode].columns;
    *rows = kModes[mode].rows;
    return EFI_SUCCESS;
}

EFI_STATUS ClearScreen(Output*) {
    Record("<clear>");
    Rows().assign(Size().rows, BlankRow());
    Mode().CursorColumn = Mode().CursorRow = 0;
    // The attribute's high bits are the background: 0x1F >> 4 is color 1. SetAttribute refuses
    // values above 0x7F, so the color stays within 0 to 7.
    FillDisplay(static_cast<uint8_t>(Mode().Attribute >> 4));
    return EFI_SUCCESS;
}

EFI_STATUS SetMode(Output* self, size_t mode) {
    size_t columns, rows;
    if (EFI_ERROR(QueryMode(self, mode, &columns, &rows))) return EFI_UNSUPPORTED;
    // Must precede ClearScreen, which takes the number and length of the new rows from the mode.
    Mode().Mode = static_cast<int32_t>(mode);
    return ClearScreen(self);
}

EFI_STATUS SetAttribute(Output*, size_t attribute) {
    if (attribute & ~kAttributeMask) return EFI_UNSUPPORTED;
    Record(Format("<color %02x>", attribute));
    Mode().Attribute = static_cast<int32_t>(attribute);
    return EFI_SUCCESS;
}

EFI_STATUS SetCursorPosition(Output*, size_t column, size_t row) {
    if (column >= static_cast<size_t>(Size().columns) || row >= Rows().size()) return EFI_UNSUPPORTED;
    Record(Format("<at %d,%d>", column, row));
    Mode().CursorColumn = static_cast<int32_t>(column);
    Mode().CursorRow = static_cast<int32_t>(row);
    return EFI_SUCCESS;
}

EFI_STATUS EnableCursor(Output*, bool visible) {
    Mode().CursorVisible = visible;
    return EFI_SUCCESS;
}

EFI_STATUS Reset(Output* self, bool) {
    // Set before the screen is cleared, so that the blank rows take it. Reset ends in mode 0, not
    // in the wide mode of the start.
    Mode().Attribute = EFI_LIGHTGRAY;
    return SetMode(self, 0);
}

}  // namespace

std::string ToUtf8(std::u16string_view text) {
    std::string utf8;
    for (const char16_t c : text) {
        // Counts the bytes after the lead byte. U+00E9 has one: 0xC0 | 0xE9 >> 6 gives 0xC3, and
        // 0x80 | 0x29 gives 0xA9. Each half of a surrogate pair is encoded by itself, as three
        // bytes.
        const int continuations = c < 0x80 ? 0 : c < 0x800 ? 1 : 2;
        constexpr int kLeadBits[] = {0x00, 0xC0, 0xE0};
        utf8 += static_cast<char>(kLeadBits[continuations] | c >> 6 * continuations);
        for (int i = continuations - 1; i >= 0; --i) utf8 += static_cast<char>(0x80 | (c >> 6 * i & 0x3F));
    }
    return utf8;
}

std::u16string ConsoleRow(int row) { return Visible(Rows().at(row).cells); }

std::u16string ConsoleColumns(int row) { return Rows().at(row).cells; }

std::string ConsoleText() { return ConsoleText({}, Size().columns, static_cast<int>(Rows().size())); }

std::string ConsoleText(Cell corner, int width, int height) {
    std::string text;
    for (int row = corner.row; row < corner.row + height; ++row) {
        text += ToUtf8(Visible(Rows().at(row).cells.substr(corner.column, width))) + '\n';
    }
    while (text.ends_with("\n\n") || text == "\n") text.pop_back();
    return text;
}

std::optional<Cell> FindOnConsole(std::u16string_view text) {
    std::u16string cells;
    // Lays the text out in cells as OutputString does, so the caller leaves out the characters
    // that wide glyphs cover.
    for (const char16_t character : text) {
        cells += character;
        if (HasWideGlyph(character)) cells += kRightHalf;
    }
    for (int row = 0; row < Size().rows; ++row) {
        const size_t column = Rows()[row].cells.find(cells);
        if (column != cells.npos) return Cell{static_cast<int>(column), row};
    }
    return std::nullopt;
}

bool ConsoleShows(std::u16string_view text) { return FindOnConsole(text).has_value(); }

uint8_t ConsoleAttribute(Cell cell) { return Rows().at(cell.row).attributes.at(cell.column); }

std::optional<uint8_t> ConsoleAttributeOf(std::u16string_view text) {
    const auto cell = FindOnConsole(text);
    return cell ? std::optional{ConsoleAttribute(*cell)} : std::nullopt;
}

std::string TakeConsoleTraffic() { return std::exchange(Lasting<Console>().traffic, {}); }

void RemoveWideConsoleMode() {
    // With a single mode left, QueryMode refuses 1 and 2, so SetMode cannot go back to the wide
    // mode.
    Mode().MaxMode = 1;
    SetMode(nullptr, 0);
}

void SetUpConsole() {
    const auto testString = [](Output*, const char16_t*) { return EFI_SUCCESS; };
    Output& output = Lasting<Console>().output;
    output = {Reset,        OutputString, testString,        QueryMode,    SetMode,
              SetAttribute, ClearScreen,  SetCursorPosition, EnableCursor, &Mode()};
    // Filled directly rather than by ClearScreen, so that the traffic does not begin with
    // "<clear>".
    Rows().assign(Size().rows, BlankRow());
    Install(gST->ConsoleOutHandle, output);
    gST->StandardErrorHandle = gST->ConsoleOutHandle;
    gST->ConOut = gST->StdErr = &output;
}

}  // namespace platform
