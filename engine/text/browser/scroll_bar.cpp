#include "engine/text/browser/scroll_bar.h"

#include <algorithm>

#include "engine/text/drawing.h"

namespace {

constexpr uint8_t kScrollBarAttribute = EFI_BLUE | EFI_BACKGROUND_LIGHTGRAY;

struct Thumb {
    int firstRow;
    int lastRow;
};

Thumb PlaceThumb(const CellRect& frame, const ScrollState& state) {
    const int top = frame.row;
    const int rows = frame.height - 1;
    const int track = frame.height - 2;
    const bool barelyScrolls = state.total == frame.height;
    const int total = state.total + barelyScrolls;

    // The thumb lies strictly between these two rows.
    int above = top + state.beforeFirst * rows / total;
    int below = top + state.beforeLast * rows / total;
    int length = track * rows / total;
    const bool extraCell = track * (track * rows % total) > track / 2;

    // With so little to scroll, rounding would keep the thumb from moving at all.
    const bool misplaced = above > track || state.atEnd || (state.beforeFirst > 0 && above == top);
    if (barelyScrolls && top + state.beforeFirst < track && misplaced) {
        above = top + state.beforeFirst;
        below = above + length + 1;
    }
    if (length == 0 || below - above < 2) length = 1;
    if (below - above != length + 1) {
        below = std::min(above + length + 1, top + track);
        above = below - length - 1;
    }
    return {above + 1, std::min(below - 1, above + length + extraCell)};
}

}  // namespace

void DrawFrameScrollBar(const CellRect& frame, const ScrollState& state) {
    const Thumb thumb = PlaceThumb(frame, state);
    const int bottom = frame.EndRow() - 2;
    for (int row = frame.row; row <= bottom; ++row) {
        char16_t glyph =
            row >= thumb.firstRow && row <= thumb.lastRow ? BLOCKELEMENT_FULL_BLOCK : BLOCKELEMENT_LIGHT_SHADE;
        if (row == frame.row) glyph = GEOMETRICSHAPE_UP_TRIANGLE;
        if (row == bottom) glyph = GEOMETRICSHAPE_DOWN_TRIANGLE;
        DrawGlyph(frame.EndColumn(), row, glyph, kScrollBarAttribute);
    }
}

void EraseFrameScrollBar(const CellRect& frame) {
    for (int row = frame.row; row < frame.EndRow() - 1; ++row)
        DrawGlyph(frame.EndColumn(), row, u' ', kScrollBarAttribute);
}
