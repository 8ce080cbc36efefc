#include "engine/text/drawing.h"

#include <algorithm>

#include "engine/text/screen.h"
#include "engine/text/text_layout.h"
#include "uefi/protocol/hii_font.h"

namespace {

constexpr unsigned kAnsiForeground = 30;
constexpr unsigned kAnsiBackground = 40;
constexpr uint8_t kColorsInAnsiOrder[] = {EFI_BLACK, EFI_RED,     EFI_GREEN, EFI_BROWN,
                                          EFI_BLUE,  EFI_MAGENTA, EFI_CYAN,  EFI_LIGHTGRAY};
constexpr uint8_t kColorMask = 0x07;
constexpr uint8_t kBackgroundShift = 4;
constexpr uint8_t kBackgroundMask = 0xF0;

constexpr int kShadowColumns = 2;
constexpr int kShadowRows = 1;
constexpr uint8_t kShadowAttribute = EFI_BLACK | EFI_BACKGROUND_BLACK;

uint8_t ConsoleColor(unsigned code, unsigned firstCode) {
    return code - firstCode < std::size(kColorsInAnsiOrder) ? kColorsInAnsiOrder[code - firstCode] : EFI_BLACK;
}

uint8_t Apply(const ColorEscape& escape, uint8_t attribute) {
    const auto replace = [&attribute](uint8_t mask, int bits) { attribute = (attribute & ~mask) | (bits & mask); };
    if (escape.background)
        replace(kBackgroundMask, ConsoleColor(*escape.background, kAnsiBackground) << kBackgroundShift);
    if (escape.foreground) replace(kColorMask, ConsoleColor(*escape.foreground, kAnsiForeground));
    if (escape.intensity) replace(EFI_BRIGHT, *escape.intensity & 1 ? EFI_BRIGHT : 0);
    return attribute;
}

bool IsOnScreen(int cell) { return cell >= 0 && cell < gScreenRows * gScreenColumns; }

void Paint(int cell, uint8_t attribute) {
    if (attribute != kKeepAttribute && IsOnScreen(cell)) gActiveScreen->attributes[cell] = attribute;
}

void DrawRule(int column, int row, int width, char16_t leftEnd, char16_t rightEnd) {
    const std::u16string middle(std::max(width - kBorders, 0), BOXDRAW_HORIZONTAL);
    DrawText(column, row, leftEnd + middle + rightEnd, kKeepAttribute);
}

}  // namespace

void DrawText(int column, int row, std::u16string_view text, uint8_t attribute) {
    const int width = TextWidthInCells(text);
    if (row < 0 || row >= gScreenRows || width == 0) return;
    int cell = row * gScreenColumns + column;
    for (int i = 0; i < width; ++i) Paint(cell + i, attribute);

    for (uint8_t current = attribute; !text.empty();) {
        if (const auto escape = ParseColorEscape(text)) {
            current = Apply(*escape, attribute);
            text.remove_prefix(escape->length);
            continue;
        }
        const char16_t character = text.front();
        text.remove_prefix(1);
        if (character == NARROW_CHAR || character == WIDE_CHAR) continue;
        if (IsOnScreen(cell)) gActiveScreen->cells[cell] = character;
        Paint(cell, current);
        cell += IsWideGlyph(character) ? 2 : 1;
    }
}

void DrawGlyph(int column, int row, char16_t glyph, uint8_t attribute) {
    DrawText(column, row, {&glyph, 1}, attribute);
}

void DrawTextAligned(int startColumn, int endColumn, int row, TextAlignment alignment, std::u16string_view text,
                     uint8_t attribute) {
    const int room = endColumn - startColumn;
    const int spare = std::max(room - TextWidthInCells(text), 0);
    if (alignment == TextAlignment::Center) {
        DrawText(startColumn + spare / 2, row, CutToCells(text, room), attribute);
    } else {
        DrawText(startColumn + (alignment == TextAlignment::Right ? spare : 0), row, text, attribute);
    }
}

void DrawMultilineText(int column, int row, int width, int maximumLines, std::u16string_view text, uint8_t attribute) {
    const std::vector<std::u16string> lines = WrapText(text, width);
    for (size_t i = 0; i < lines.size() && maximumLines-- > 0; ++i) {
        DrawText(column, row++, lines[i], attribute);
        // Two line breaks in a row count as one.
        if (i + 1 < lines.size() && lines[i + 1].empty()) ++i;
    }
}

void FillTextRect(int column, int row, int width, int height, uint8_t attribute) {
    const int left = std::max(column, 0);
    const int right = std::min(column + width, gScreenColumns - 1);
    const int bottom = std::min(row + height, gScreenRows - 1);
    for (int y = std::max(row, 0); y < bottom && left < right; ++y) {
        const int first = y * gScreenColumns + left;
        if (left > 0 && IsWideGlyph(gShadowScreen->cells[first - 1])) gActiveScreen->cells[first - 1] = u' ';
        std::fill_n(gActiveScreen->cells.begin() + first, right - left, u' ');
        std::fill_n(gActiveScreen->attributes.begin() + first, right - left, attribute);
    }
}

void DrawBoxBorder(int column, int row, int width, int height) {
    if (height <= 0) return;
    DrawRule(column, row, width, BOXDRAW_DOWN_RIGHT, BOXDRAW_DOWN_LEFT);
    DrawRule(column, row + height - 1, width, BOXDRAW_UP_RIGHT, BOXDRAW_UP_LEFT);
    for (int y = row + 1; y < row + height - 1; ++y) {
        for (const int x : {column, column + width - 1}) DrawGlyph(x, y, BOXDRAW_VERTICAL, kKeepAttribute);
    }
}

void DrawTextWindow(int column, int row, int width, int height, uint8_t attribute, bool border, bool shadow) {
    if (shadow) FillTextRect(column + kShadowColumns, row + kShadowRows, width, height, kShadowAttribute);
    FillTextRect(column, row, width, height, attribute);
    if (border && width > 0) DrawBoxBorder(column, row, width, height);
}

void DrawBoxDivider(int column, int row, int width) {
    DrawRule(column, row, width, BOXDRAW_VERTICAL_RIGHT, BOXDRAW_VERTICAL_LEFT);
}

void DrawBlanks(int column, int row, int count, uint8_t attribute) {
    DrawText(column, row, std::u16string(std::max(count, 0), u' '), attribute);
}
