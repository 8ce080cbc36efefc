#include "engine/text/text_layout.h"

#include <algorithm>

#include "engine/hii_strings.h"

namespace {

constexpr std::u16string_view kEscapeStart = u"\x1B[";
constexpr std::u16string_view kSpelledEscapeStart = u"\\x1b[";
constexpr char16_t kEscapeEnd = u'm';
constexpr size_t kLongestEscape = 11;

std::optional<unsigned> FieldValue(std::u16string_view field) {
    if (field.empty()) return std::nullopt;
    unsigned value = 0;
    for (const char16_t digit : field) value = value * 10 + (digit - u'0');
    return value;
}

std::optional<unsigned> TakeField(std::u16string_view& fields) {
    const size_t end = fields.find(u';');
    if (end == fields.npos) return std::nullopt;
    const auto value = FieldValue(fields.substr(0, end));
    fields.remove_prefix(end + 1);
    return value;
}

// Takes as much of the line as fits, up to a space if there is one, and never less than one character.
std::u16string_view TakeFittingPart(std::u16string_view& line, int width) {
    size_t length = std::min(std::max<size_t>(CharsFittingInCells(line, width), 1), line.size());
    size_t dropped = 0;
    if (length < line.size()) {
        const size_t space = line.rfind(u' ', length - 1);
        if (space != line.npos && space > 0) {
            length = space;
            dropped = 1;
        }
    }
    const std::u16string_view part = line.substr(0, length);
    line.remove_prefix(length + dropped);
    return part;
}

std::u16string_view LastEscapeIn(std::u16string_view text) {
    std::u16string_view last;
    for (; !text.empty(); text.remove_prefix(1)) {
        if (const auto escape = ParseColorEscape(text)) last = text.substr(0, escape->length);
    }
    return last;
}

}  // namespace

std::optional<ColorEscape> ParseColorEscape(std::u16string_view text) {
    if (!text.starts_with(kEscapeStart)) return std::nullopt;
    const size_t end = text.substr(0, kLongestEscape).find(kEscapeEnd);
    if (end == text.npos) return std::nullopt;
    std::u16string_view fields = text.substr(kEscapeStart.size(), end - kEscapeStart.size());
    return ColorEscape{end + 1, TakeField(fields), TakeField(fields), FieldValue(fields)};
}

std::u16string StripColorEscapes(std::u16string_view text) {
    std::u16string plain;
    while (!text.empty()) {
        if (text.starts_with(kEscapeStart) || text.starts_with(kSpelledEscapeStart)) {
            text.remove_prefix(std::min(text.find(kEscapeEnd), text.size() - 1) + 1);
        } else {
            plain += text.front();
            text.remove_prefix(1);
        }
    }
    return plain;
}

int TextWidthInCells(std::u16string_view text) { return static_cast<int>(GetStringDisplayWidth(text)); }

size_t CharsFittingInCells(std::u16string_view text, int cells) {
    size_t count = 0;
    while (count < text.size() && (cells -= TextWidthInCells(text.substr(count, 1))) >= 0) ++count;
    return count;
}

std::u16string_view CutToCells(std::u16string_view text, int cells) {
    return text.substr(0, CharsFittingInCells(text, cells));
}

std::u16string CutWithEllipsis(std::u16string_view text, int limit, int kept) {
    if (TextWidthInCells(text) <= limit) return std::u16string{text};
    return std::u16string{CutToCells(text, kept)}.append(kEllipsis);
}

std::u16string CutWithEllipsis(std::u16string_view text, int limit) {
    return CutWithEllipsis(text, limit, limit - static_cast<int>(kEllipsis.size()));
}

std::u16string_view TakeLine(std::u16string_view& text, std::u16string_view* lineBreak) {
    const std::u16string_view line = text.substr(0, text.find_first_of(u"\r\n"));
    text.remove_prefix(line.size());
    const std::u16string_view ending = text.substr(0, text.starts_with(u"\r\n") ? 2 : 1);
    text.remove_prefix(ending.size());
    if (lineBreak) *lineBreak = ending;
    return line;
}

std::vector<std::u16string_view> SplitLines(std::u16string_view text) {
    std::vector<std::u16string_view> lines;
    while (!text.empty()) lines.push_back(TakeLine(text));
    return lines;
}

int WidestLineInCells(std::u16string_view text) {
    int widest = 0;
    while (!text.empty()) widest = std::max(widest, TextWidthInCells(TakeLine(text)));
    return widest;
}

std::vector<std::u16string> WrapText(std::u16string_view text, int width) {
    std::vector<std::u16string> wrapped;
    std::u16string_view carried;
    for (std::u16string_view line : SplitLines(text)) {
        do {
            const std::u16string_view part = TakeFittingPart(line, width);
            wrapped.emplace_back(part.starts_with(kEscapeStart) ? u"" : carried).append(part);
            if (const auto escape = LastEscapeIn(part); !escape.empty()) carried = escape;
        } while (!line.empty());
    }
    return wrapped;
}

int CountWrappedLines(std::u16string_view text, int width) { return static_cast<int>(WrapText(text, width).size()); }
