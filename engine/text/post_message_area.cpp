/*
 * Prints driver messages into the active image and scrolls them within gPostArea, which holds both
 * the limits and the cursor that all functions here share. Before the area is fixed, printing
 * marks no rows for a flush; SetPostMessageArea then moves the collected lines to their place and
 * shows them, and later prints flush by themselves.
 */
#include "engine/text/post_message_area.h"

#include <algorithm>

#include "engine/text/drawing.h"
#include "engine/text/text_layout.h"

PostMessageArea gPostArea;
uint8_t gTextAttribute = 0;

namespace {

void CopyCell(int to, int from) {
    gActiveScreen->cells[to] = gActiveScreen->cells[from];
    gActiveScreen->attributes[to] = gActiveScreen->attributes[from];
}

void ShowRows(int first, int last) {
    MarkRowsDirty(first, last);
    FlushTextScreen();
}

// Drops the oldest lines when there is no room for all.
void MoveMessagesTo(int firstRow) {
    const int end = std::min(gPostArea.cursorRow, gScreenRows);
    // With 31 rows, a first row of 10 and the cursor at row 25, 21 rows are left, so the move
    // starts at row 4: rows 4 to 24 go to 10 to 30, and the cursor ends at 31.
    const int top = std::max(gPostArea.top, end - (gScreenRows - firstRow));
    const int distance = (firstRow - top) * gScreenColumns;
    const int count = distance == 0 ? 0 : (end - top) * gScreenColumns;
    for (int i = 0; i < count; ++i) {
        // Source and target may overlap. A move down therefore starts at the last cell and a move
        // up at the first, so that no cell is overwritten before it has been copied.
        const int cell = top * gScreenColumns + (distance > 0 ? count - 1 - i : i);
        CopyCell(cell + distance, cell);
        gActiveScreen->cells[cell] = u' ';
        gActiveScreen->attributes[cell] = kBlankAttribute;
    }
    gPostArea.cursorRow = std::max(end, top) + firstRow - top;
    gPostArea.top = firstRow;
}

// Leaves the cursor behind the text's last segment.
void PrintSegments(std::u16string_view text, bool wrap) {
    int& column = gPostArea.cursorColumn;
    int& row = gPostArea.cursorRow;
    for (std::u16string_view lineBreak;;) {
        if (wrap && row >= gScreenRows) {
            ScrollPostMessageArea();
            row = gScreenRows - 1;
        }
        const auto segment = CutToCells(TakeLine(text, &lineBreak), (wrap ? gPostArea.right : gScreenColumns) - column);
        DrawText(column, row, segment, gTextAttribute);
        column += static_cast<int>(segment.size());
        if (lineBreak.empty()) return;
        column = 0;
        // A break without a line feed goes back to column 0 of the same row, and the next segment
        // overwrites what is there.
        if (lineBreak.ends_with(u'\n')) ++row;
    }
}

}  // namespace

void ResetPostMessageArea() {
    // Whether the area has its place outlives the reset; the cursor and the top do not.
    gPostArea = {.right = kNarrowScreenColumns, .bottom = kNarrowScreenRows, .fixed = gPostArea.fixed};
}

void SetPostMessageArea(int firstRow) {
    if (!gPostArea.fixed) {
        MoveMessagesTo(std::clamp(firstRow, 0, gScreenRows - 1));
        gPostArea.bottom = std::min(gPostArea.bottom, gScreenRows);
        gPostArea.right = std::min(gPostArea.right, gScreenColumns);
    }
    gPostArea.fixed = true;
    if (gPostArea.cursorRow > gPostArea.top) ShowRows(gPostArea.top, gPostArea.cursorRow - 1);
}

void ScrollPostMessageArea() {
    // The bottom row belongs to the area, so it is limited to the last row of the screen. An area
    // of a single row does not scroll.
    const int bottom = std::min(gPostArea.bottom, gScreenRows - 1);
    if (gPostArea.top >= bottom) return;
    for (int column = gPostArea.left; column < std::min(gPostArea.right, gScreenColumns); ++column) {
        const auto cellIn = [column](int row) { return row * gScreenColumns + column; };
        for (int row = gPostArea.top; row < bottom; ++row) CopyCell(cellIn(row), cellIn(row + 1));
        gActiveScreen->cells[cellIn(bottom)] = u' ';
    }
}

EFI_STATUS PrintPostMessageLine(std::u16string_view text, bool wrap) {
    PostMessageArea& area = gPostArea;
    const auto scrollIfBelowArea = [&area] {
        if (area.cursorRow <= area.bottom) return false;
        ScrollPostMessageArea();
        area.cursorRow = area.bottom;
        return true;
    };

    if (wrap && scrollIfBelowArea()) area.cursorColumn = area.left;
    PrintSegments(text, wrap);
    if (area.fixed) ShowRows(area.top, area.cursorRow);
    if (wrap) {
        area.cursorColumn = area.left;
        // The cursor may rest one row below the screen. The last message then keeps its row until
        // the next line needs it.
        area.cursorRow = std::min(area.cursorRow + 1, gScreenRows);
    } else {
        if (area.cursorColumn > gScreenColumns) area.cursorColumn %= gScreenColumns;
        scrollIfBelowArea();
    }
    return EFI_SUCCESS;
}
