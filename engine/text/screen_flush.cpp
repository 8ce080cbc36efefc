// Brings the console up to date with the active image, with as little output as is practical.
#include <algorithm>
#include <bitset>
#include <optional>

#include "engine/text/screen.h"
#include "uefi/base/event.h"
#include "uefi/base/pool.h"
#include "uefi/protocol/simple_text_input.h"

namespace {

// Sending this many unchanged cells again costs no more than moving the cursor past them.
constexpr int kCheapStretch = 10;

// Cell indices or rows from `begin` up to, and not including, `end`.
struct Range {
    int begin;
    int end;
};

std::optional<Range> gDirtyRows;

int GlyphCells(int cell) { return IsWideGlyph(gActiveScreen->cells[cell]) ? 2 : 1; }

char16_t Printable(char16_t character) { return character == 0 ? u' ' : character; }

// Writing the bottom-right cell would make the console scroll.
int WritableEnd(int row) { return std::min((row + 1) * gScreenColumns, gScreenRows * gScreenColumns - 1); }

template <typename Array>
bool Same(const Array& active, const Array& shadow, Range cells) {
    return std::equal(active.begin() + cells.begin, active.begin() + cells.end, shadow.begin() + cells.begin);
}

bool SameAttributes(Range cells) { return Same(gActiveScreen->attributes, gShadowScreen->attributes, cells); }
bool SameCharacters(Range cells) { return Same(gActiveScreen->cells, gShadowScreen->cells, cells); }

// The longest stretch of glyphs with one attribute.
Range RunFrom(int begin, int limit) {
    int end = begin;
    while (end < limit && gActiveScreen->attributes[end] == gActiveScreen->attributes[begin]) end += GlyphCells(end);
    return {begin, std::min(end, limit)};
}

using CellSet = std::bitset<TextScreenBuffer::kCells>;

// The cells of a row in which the console shows the right half of a wide glyph, whatever the shadow holds there.
CellSet RightHalvesOnConsole(Range row) {
    CellSet halves;
    for (int cell = row.begin; cell + 1 < row.end; ++cell) {
        if (IsWideGlyph(gShadowScreen->cells[cell])) halves[++cell] = true;
    }
    return halves;
}

// From the first to the last glyph that the console does not show.
std::optional<Range> ChangedPart(Range run, const CellSet& rightHalves) {
    std::optional<Range> changed;
    for (int cell = run.begin, next; cell < run.end; cell = next) {
        next = std::min(cell + GlyphCells(cell), run.end);
        if (rightHalves[cell] || !SameCharacters({cell, next})) changed = Range{changed ? changed->begin : cell, next};
    }
    return changed;
}

// Remembers the console's attribute and cursor, so that neither is sent without need.
class ConsoleWriter {
public:
    ConsoleWriter(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL& console, char16_t* rowBuffer)
        : console_(console), text_(rowBuffer) {}

    void WriteRow(int row) {
        const Range whole{row * gScreenColumns, (row + 1) * gScreenColumns};
        if (SameAttributes(whole) && SameCharacters(whole)) return;
        console_.EnableCursor(&console_, false);
        cursor_.reset();
        rightHalves_ = RightHalvesOnConsole(whole);
        for (int cell = whole.begin; cell < WritableEnd(row);) cell = WriteSome(RunFrom(cell, WritableEnd(row)));
    }

private:
    // Returns the cell at which to go on.
    int WriteSome(Range run) {
        if (run.end - run.begin > kCheapStretch && SameAttributes(run)) {
            const auto changed = ChangedPart(run, rightHalves_);
            if (!changed) return run.end;
            if (changed->begin - run.begin > kCheapStretch) return changed->begin;
            if (run.end - changed->end >= kCheapStretch) run.end = changed->end;
        }
        Write(run);
        return run.end;
    }

    void Write(Range run) {
        const uint8_t attribute = gActiveScreen->attributes[run.begin];
        if (attribute_ != attribute) console_.SetAttribute(&console_, attribute);
        if (cursor_ != run.begin) {
            console_.SetCursorPosition(&console_, run.begin % gScreenColumns, run.begin / gScreenColumns);
        }
        attribute_ = attribute;

        // The console gives each character of a string one column and cuts the string's picture to that many, so a
        // wide glyph goes out on its own, with a blank that it covers.
        size_t length = 0;
        for (int cell = run.begin; cell < run.end; cell += GlyphCells(cell)) {
            const bool fits = cell + GlyphCells(cell) <= run.end;
            if (GlyphCells(cell) == 1 || !fits) {
                text_[length++] = fits ? Printable(gActiveScreen->cells[cell]) : u' ';
                continue;
            }
            Output(length);
            const char16_t glyph[] = {gActiveScreen->cells[cell], u' ', 0};
            console_.OutputString(&console_, glyph);
        }
        Output(length);
        cursor_ = run.end;
    }

    void Output(size_t& length) {
        if (length == 0) return;
        text_[std::exchange(length, 0)] = 0;
        console_.OutputString(&console_, text_);
    }

    EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL& console_;
    char16_t* text_;
    std::optional<uint8_t> attribute_;
    std::optional<int> cursor_;
    CellSet rightHalves_;
};

void CopyToShadow(Range rows) {
    const int first = rows.begin * gScreenColumns;
    const int count = (rows.end - rows.begin) * gScreenColumns;
    std::copy_n(gActiveScreen->attributes.begin() + first, count, gShadowScreen->attributes.begin() + first);
    std::copy_n(gActiveScreen->cells.begin() + first, count, gShadowScreen->cells.begin() + first);
}

}  // namespace

void MarkRowsDirty(int first, int last) {
    const Range marked{std::max(std::min(first, last), 0), std::max(first, last) + 1};
    const Range before = gDirtyRows.value_or(marked);
    gDirtyRows = Range{std::min(before.begin, marked.begin), std::max(before.end, marked.end)};
}

void MarkAllRowsDirty() { MarkRowsDirty(0, gScreenRows - 1); }

void FlushTextScreen() {
    // The timer of a notice restores and flushes the screen too, and must not do that half-way through.
    const RaisedTpl undisturbed{TPL_CALLBACK};
    if (!gDirtyRows || !gST->ConOut) return;
    const Range rows{gDirtyRows->begin, std::min(gDirtyRows->end, gScreenRows)};
    if (rows.begin >= rows.end) return;

    const auto rowBuffer = Pool<char16_t>::Allocate(gScreenColumns + 1);
    if (!rowBuffer) return FlushTextRowsByCell(rows.begin, rows.end - 1);
    ConsoleWriter writer{*gST->ConOut, rowBuffer.Get()};
    for (int row = rows.begin; row < rows.end; ++row) writer.WriteRow(row);
    CopyToShadow(rows);
    gDirtyRows.reset();
}

void FlushTextRowsByCell(int first, int last) {
    auto* console = gST->ConOut;
    console->SetCursorPosition(console, 0, first);
    std::optional<uint8_t> attribute;
    for (int cell = first * gScreenColumns; cell < WritableEnd(last); cell += GlyphCells(cell)) {
        if (attribute != gActiveScreen->attributes[cell]) {
            attribute = gActiveScreen->attributes[cell];
            console->SetAttribute(console, *attribute);
        }
        // A wide glyph takes the blank after it, as in the runs above.
        const bool wide = GlyphCells(cell) == 2 && cell + 2 <= WritableEnd(last);
        const char16_t text[] = {wide || GlyphCells(cell) == 1 ? Printable(gActiveScreen->cells[cell]) : u' ',
                                 wide ? u' ' : CHAR_NULL, CHAR_NULL};
        console->OutputString(console, text);
    }
}
