#include "gui/framework/text_box.h"

#include <algorithm>

#include "gui/raster/typeface.h"
#include "uefi/base/text.h"

namespace {

constexpr int kCaretHeight = 16;

// Some drivers' strings spell the escape character out.
constexpr std::u16string_view kEscapeStarts[] = {u"\x1B[", u"\\x1b["};
constexpr size_t kMaxEscapeFields = 8;
constexpr uint64_t kFirstEscapeColor = 30;
constexpr raster::Color kEscapeColors[] = {
    0xFF000000, 0xFFFF0037, 0xFF178918, 0xFFFFF100, 0xFF5BEBE5, 0xFFF421CC, 0xFF08E0E0, 0xFF9E9E9E,
    0xFF101010, 0xFF1010FF, 0xFF10FF10, 0xFF10FFFF, 0xFFFF1010, 0xFFFF10F0, 0xFFFFFF10, 0xFFFFFFFF,
};

// Takes an escape off the front of the text, and gives what stood between its "[" and its "m". An "m" further on
// ends no escape, and the characters are then text.
std::optional<std::u16string_view> TakeEscape(std::u16string_view& text) {
    for (const std::u16string_view start : kEscapeStarts) {
        if (text.front() != start.front() || !text.starts_with(start)) continue;
        const std::u16string_view rest = text.substr(start.size());
        const size_t end = rest.substr(0, kMaxEscapeFields + 1).find(u'm');
        if (end == rest.npos) break;
        text.remove_prefix(start.size() + end + 1);
        return rest.substr(0, end);
    }
    return std::nullopt;
}

// The fields are "intensity;foreground;background".
std::optional<raster::Color> ForegroundOf(std::u16string_view fields) {
    const size_t first = fields.find(u';');
    const size_t second = first == fields.npos ? first : fields.find(u';', first + 1);
    if (second == fields.npos) return std::nullopt;
    const auto number = ParseUnsigned(fields.substr(first + 1, second - first - 1));
    if (!number) return std::nullopt;
    const uint64_t index = *number - kFirstEscapeColor;
    return index < std::size(kEscapeColors) ? kEscapeColors[index] : raster::kBlack;
}

int WholePixels(raster::Fixed length) { return static_cast<int>(length / raster::kFixedOne); }

constexpr bool IsWhiteSpace(char32_t character) { return character <= U' '; }

// Chinese and Japanese are written without spaces, and a line may break before any ideograph or syllable.
constexpr bool IsWordOfItsOwn(char32_t character) { return character >= U'\u3041' && character <= U'\u9FFF'; }

}  // namespace

int MeasureText(std::u16string_view text, const raster::Paint& paint) {
    return WholePixels(raster::MeasureAdvance(text, paint));
}

size_t CountFitting(std::u16string_view text, const raster::Paint& paint, int width) {
    raster::GlyphWalker walker{text, paint};
    while (walker.Next() && WholePixels(walker.End()) < width) {
    }
    return walker.Consumed();
}

size_t LineBreak(std::u16string_view text, const raster::Paint& paint, int width) {
    if (const size_t newline = text.find(u'\n'); newline != text.npos) text = text.substr(0, newline + 1);

    raster::GlyphWalker walker{text, paint};
    size_t wordStart = 0;
    bool afterSpace = false;
    for (size_t start = 0; walker.Next(); start = walker.Consumed()) {
        const bool space = IsWhiteSpace(walker.Character());
        if (!space && (afterSpace || IsWordOfItsOwn(walker.Character()))) wordStart = start;
        afterSpace = space;
        if (WholePixels(walker.End()) <= width) continue;

        if (!space) return wordStart > 0 ? wordStart : start > 0 ? start : walker.Consumed();
        size_t end = walker.Consumed();
        while (end < text.size() && IsWhiteSpace(text[end])) ++end;
        return end;
    }
    return text.size();
}

void CTextBox::SetBoxText(std::u16string_view text) {
    text = text.substr(0, text.find(u'\0'));
    std::u16string shown;  // The text may be a view of the present one.
    shown.reserve(text.size());
    colors_.clear();
    lines_.clear();
    while (!text.empty()) {
        if (const auto fields = TakeEscape(text)) {
            if (const auto color = ForegroundOf(*fields)) colors_.push_back({shown.size(), *color});
        } else {
            shown += text.front();
            text.remove_prefix(1);
        }
    }
    shown_ = std::move(shown);
}

size_t CTextBox::NextLineLength(size_t start) const {
    const std::u16string_view rest = GetShownText().substr(start);
    return wordWrap ? LineBreak(rest, paint, box.Width()) : CountFitting(rest, paint, box.Width());
}

int CTextBox::CountLines() const {
    if (box.Width() <= 0) return 0;
    if (!multiLine) return 1;
    int count = 0;
    for (size_t start = 0; start < shown_.size(); start += NextLineLength(start)) ++count;
    return std::max(count, 1);
}

float CTextBox::FirstBaseline() const {
    float top = static_cast<float>(box.top);
    if (vAlign == Align::Center || vAlign == Align::End) {
        const float textHeight = TextHeight();
        float spare = static_cast<float>(box.Height()) - textHeight;
        // Of more lines than there is room for, the first ones matter most.
        if (spare < 0 && textHeight > LineHeight()) spare = 0;
        top += vAlign == Align::Center ? spare / 2 : spare;
    }
    return top - raster::GetFontMetrics(paint).ascent;
}

// Calls visit with each line, for as long as that returns true.
template <typename Visit>
void CTextBox::ForEachLine(Visit visit) const {
    if (box.Width() <= 0) return;
    float baseline = FirstBaseline();
    for (size_t start = 0;; baseline += LineHeight()) {
        const size_t next = start + NextLineLength(start);
        const bool last = next == shown_.size();
        const char16_t ending = next > start ? shown_[next - 1] : u'\0';
        const size_t end = ending == u'\n' || (ending == u' ' && !last) ? next - 1 : next;
        if (!visit(Line{start, end, raster::Round(baseline)}) || !multiLine || (last && ending != u'\n')) return;
        start = next;
    }
}

void CTextBox::Record(const Line& line) {
    if (lines_.size() < kMaxRecordedLines) lines_.push_back(line);
}

void CTextBox::LayOutLines() {
    lines_.clear();
    ForEachLine([this](const Line& line) {
        Record(line);
        return lines_.size() < kMaxRecordedLines;
    });
}

void CTextBox::DrawTextBox(raster::Canvas& canvas) {
    const raster::FontMetrics metrics = raster::GetFontMetrics(paint);
    const int ascent = raster::Round(metrics.ascent);
    const int descent = raster::Ceil(metrics.descent + metrics.leading);
    lines_.clear();
    ForEachLine([&](const Line& line) {
        if (!lines_.empty() && line.baseline + ascent >= box.bottom) return false;
        Record(line);
        if (line.baseline + descent > 0) DrawLine(canvas, line);
        return true;
    });
    if (caret) DrawCaretLine(canvas);
}

int CTextBox::LineLeft(const Line& line) const {
    if (hAlign != Align::Center && hAlign != Align::End) return box.left;
    const int spare = std::max(0, box.Width() - MeasureText(TextOf(line.start, line.end), paint));
    return box.left + (hAlign == Align::Center ? spare / 2 : spare);
}

void CTextBox::DrawLine(raster::Canvas& canvas, const Line& line) const {
    raster::Point pen{static_cast<float>(LineLeft(line)), static_cast<float>(line.baseline)};
    raster::Paint runPaint = paint;
    size_t start = line.start;
    const auto drawUpTo = [&](size_t end) {
        if (end <= start) return;
        pen.x = canvas.DrawText(TextOf(start, end), pen, runPaint);
        start = end;
    };
    for (const ColorChange& change : colors_) {
        if (!useColorEscapes || change.offset >= line.end) break;
        drawUpTo(change.offset);
        runPaint.color = change.color;
    }
    drawUpTo(line.end);
}

void CTextBox::DrawCaretLine(raster::Canvas& canvas) const {
    const auto line = std::ranges::find_if(lines_, [this](const Line& candidate) { return *caret <= candidate.end; });
    if (line == lines_.end()) return;
    const int x = LineLeft(*line) + MeasureText(TextOf(line->start, std::max(*caret, line->start)), paint);
    canvas.DrawRect(raster::IntRect::At(x, line->baseline - kCaretHeight, 1, kCaretHeight), {.color = paint.color});
}

size_t CTextBox::FirstBoundaryAtOrPast(const Line& line, int x) const {
    return line.start + (x > 0 ? CountFitting(TextOf(line.start, line.end), paint, x) : 0);
}

size_t CTextBox::CaretIndexAtX(size_t lineIndex, int x) const {
    if (lineIndex >= lines_.size()) return shown_.size();
    const Line& line = lines_[lineIndex];
    const size_t right = FirstBoundaryAtOrPast(line, x);
    if (right == line.start) return right;
    const int toLeft = x - MeasureText(TextOf(line.start, right - 1), paint);
    const int toRight = MeasureText(TextOf(line.start, right), paint) - x;
    return toLeft < toRight ? right - 1 : right;
}

size_t CTextBox::CaretIndexForLineMove(LineMove move, size_t lineIndex, int x) const {
    if (lineIndex >= lines_.size()) return shown_.size();
    const Line& line = lines_[lineIndex];
    const size_t found = FirstBoundaryAtOrPast(line, x);
    const bool endsParagraph = found == shown_.size() || shown_[found] == u'\n';
    const bool overshot = found > line.start && MeasureText(TextOf(line.start, found), paint) > x;
    return move == LineMove::Down && overshot && !endsParagraph ? found - 1 : found;
}
