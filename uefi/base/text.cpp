#include "uefi/base/text.h"

#include <algorithm>

namespace {

template <typename Function>
std::u16string Mapped(std::u16string_view text, Function function) {
    std::u16string result{text};
    for (char16_t& c : result) c = function(c);
    return result;
}

}  // namespace

std::u16string ToUcs2(std::string_view ascii) {
    std::u16string text;
    for (const char c : ascii) text += static_cast<uint8_t>(c);
    return text;
}

std::string ToAscii(std::u16string_view text) {
    std::string ascii;
    for (const char16_t c : text) ascii += c > UINT8_MAX ? '?' : static_cast<char>(c);
    return ascii;
}

std::u16string Ucs2Field(ByteView field) {
    ByteReader in{field};
    std::u16string text;
    while (const char16_t unit = in.U16()) text += unit;
    return text;
}

std::string AsciiField(ByteView field) { return {field.begin(), std::find(field.begin(), field.end(), 0)}; }

void StoreUcs2Field(MutableByteView field, std::u16string_view text) {
    const size_t used = CopyBytes(field, BytesOfElements(text.substr(0, field.size() / sizeof(char16_t))));
    std::fill(field.begin() + static_cast<ptrdiff_t>(used), field.end(), 0);
}

std::u16string ToUpper(std::u16string_view text) {
    return Mapped(text, [](char16_t c) { return ToUpper(c); });
}

std::u16string ToLower(std::u16string_view text) {
    return Mapped(text, [](char16_t c) { return ToLower(c); });
}

bool EqualsIgnoringCase(std::u16string_view a, std::u16string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](char16_t x, char16_t y) { return ToUpper(x) == ToUpper(y); });
}

std::u16string_view Trimmed(std::u16string_view text) {
    constexpr std::u16string_view kWhiteSpace = u" \t\r\n";
    text.remove_prefix(std::min(text.find_first_not_of(kWhiteSpace), text.size()));
    return text.substr(0, text.find_last_not_of(kWhiteSpace) + 1);
}

std::vector<std::u16string_view> Split(std::u16string_view text, char16_t separator) {
    std::vector<std::u16string_view> pieces;
    for (size_t start = 0; start <= text.size(); start += pieces.back().size() + 1) {
        pieces.push_back(text.substr(start, text.find(separator, start) - start));
    }
    return pieces;
}

std::optional<uint64_t> ParseUnsigned(std::u16string_view text, unsigned base) {
    if (text.empty()) return std::nullopt;
    uint64_t value = 0;
    for (const char16_t c : text) {
        const auto digit = DigitValue(c, base);
        if (!digit || value > (UINT64_MAX - *digit) / base) return std::nullopt;
        value = value * base + *digit;
    }
    return value;
}

SecretBytes SecretBytes::Joined(std::initializer_list<ByteView> pieces) {
    size_t size = 0;
    for (const ByteView piece : pieces) size += piece.size();
    SecretBytes whole{size};
    MutableByteView rest = whole.View();
    for (const ByteView piece : pieces) rest = rest.subspan(CopyBytes(rest, piece));
    return whole;
}

// One buffer, with room for the terminator, so that no shorter copy is left behind to be wiped.
SecretText::SecretText(std::u16string_view text)
    : storage_(text.empty() ? 0 : (text.size() + 1) * sizeof(char16_t)), length_(text.size()) {
    CopyBytes(storage_.View(), BytesOfElements(text));
}

SecretText& SecretText::operator=(const SecretText& other) {
    storage_ = other.storage_;
    length_ = other.length_;
    return *this;
}

const char16_t* SecretText::CStr() const {
    return length_ == 0 ? u"" : reinterpret_cast<const char16_t*>(storage_.View().data());
}

void SecretText::Append(char16_t unit) {
    const size_t needed = (length_ + 2) * sizeof(char16_t);
    if (needed > storage_.Size()) storage_ = ToField(2 * needed);
    ++length_;
    Units().back() = unit;
}

void SecretText::RemoveLast() {
    if (Empty()) return;
    Units().back() = 0;
    --length_;
}

void SecretText::Clear() {
    storage_ = {};
    length_ = 0;
}

SecretBytes SecretText::ToField(size_t size) const {
    SecretBytes field{size};
    StoreUcs2Field(field.View(), View());
    return field;
}
