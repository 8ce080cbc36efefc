// Breaks text into lines, draws them with their colour escapes and answers questions about the caret.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gui/framework/view.h"
#include "gui/raster/canvas.h"

// The width in whole pixels.
int MeasureText(std::u16string_view text, const raster::Paint& paint);
// The code units up to and including the character that reaches the width.
size_t CountFitting(std::u16string_view text, const raster::Paint& paint, int width);
// The code units of the first line when words stay whole. A newline or spaces that end the line are part of it.
size_t LineBreak(std::u16string_view text, const raster::Paint& paint, int width);

enum class LineMove : uint8_t { Up, Down };

class CTextBox {
public:
    static constexpr size_t kMaxRecordedLines = 50;

    // Offsets count in the shown text, which has no escapes.
    struct Line {
        size_t start = 0;
        size_t end = 0;  // Before a newline or a space at which the line broke.
        int baseline = 0;
    };

    void SetBoxText(std::u16string_view text);
    std::u16string_view GetShownText() const { return shown_; }

    // An empty text has one line, and a box without width none.
    int CountLines() const;
    float LineHeight() const { return static_cast<float>(paint.textSize) * spacingMul + spacingAdd; }
    float TextHeight() const { return static_cast<float>(CountLines()) * LineHeight(); }

    // Records where the lines fall. A final newline starts a further, empty line.
    void LayOutLines();
    const std::vector<Line>& GetLines() const { return lines_; }
    // Lays the lines out and draws those that show, with the caret.
    void DrawTextBox(raster::Canvas& canvas);

    // The boundary between characters nearest to x, which counts from the line's start.
    size_t CaretIndexAtX(size_t line, int x) const;
    // The same for a caret that arrives from another line: going up it rounds to the right, going down to the left.
    size_t CaretIndexForLineMove(LineMove move, size_t line, int x) const;

    raster::IntRect box;
    raster::Paint paint;
    Align hAlign = Align::Start;
    Align vAlign = Align::Start;
    float spacingMul = 1;
    float spacingAdd = 0;
    bool multiLine = true;
    bool wordWrap = true;
    bool useColorEscapes = true;
    std::optional<size_t> caret;

private:
    struct ColorChange {
        size_t offset;
        raster::Color color;
    };

    size_t NextLineLength(size_t start) const;
    float FirstBaseline() const;
    template <typename Visit>
    void ForEachLine(Visit visit) const;
    void Record(const Line& line);
    int LineLeft(const Line& line) const;
    void DrawLine(raster::Canvas& canvas, const Line& line) const;
    void DrawCaretLine(raster::Canvas& canvas) const;
    std::u16string_view TextOf(size_t start, size_t end) const { return GetShownText().substr(start, end - start); }
    size_t FirstBoundaryAtOrPast(const Line& line, int x) const;

    std::u16string shown_;
    std::vector<ColorChange> colors_;
    std::vector<Line> lines_;
};
