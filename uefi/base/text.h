// Conversions between the kinds of text that firmware meets, and a text type for passwords.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "uefi/base/bytes.h"

std::u16string ToUcs2(std::string_view ascii);
/// Characters beyond one byte become '?'.
std::string ToAscii(std::u16string_view text);

/// Another driver's text, which may be null.
inline std::u16string_view TextView(const char16_t* text) { return text ? text : u""; }

/// The text in a field of fixed size, which ends at a terminator or with the field.
std::u16string Ucs2Field(ByteView field);
std::string AsciiField(ByteView field);

/// Fills a field with as much of the text as fits, and zeros. A text that fills the field gets no terminator.
void StoreUcs2Field(MutableByteView field, std::u16string_view text);

constexpr bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
constexpr bool IsLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
constexpr char16_t ToUpper(char16_t c) { return c >= u'a' && c <= u'z' ? c - u'a' + u'A' : c; }
constexpr char16_t ToLower(char16_t c) { return c >= u'A' && c <= u'Z' ? c - u'A' + u'a' : c; }
std::u16string ToUpper(std::u16string_view text);
std::u16string ToLower(std::u16string_view text);
bool EqualsIgnoringCase(std::u16string_view a, std::u16string_view b);

/// Without the white space at both ends.
std::u16string_view Trimmed(std::u16string_view text);
/// The pieces between the separators, empty ones included.
std::vector<std::u16string_view> Split(std::u16string_view text, char16_t separator);

/// The value of a digit in the base (at most 16).
constexpr std::optional<unsigned> DigitValue(char16_t c, unsigned base) {
    constexpr unsigned kFirstLetterValue = 10;
    constexpr char16_t kLastLetter = u'F';
    const char16_t upper = ToUpper(c);
    unsigned value = base;
    if (IsDigit(upper)) value = upper - u'0';
    if (upper >= u'A' && upper <= kLastLetter) value = upper - u'A' + kFirstLetterValue;
    if (value >= base) return std::nullopt;
    return value;
}

/// The number that the whole text spells; nothing when it is empty, holds another character or exceeds 64 bits.
std::optional<uint64_t> ParseUnsigned(std::u16string_view text, unsigned base = 10);

/// Bytes of a fixed size that leave no copy behind when they are replaced, moved or destroyed.
class SecretBytes {
public:
    SecretBytes() = default;
    explicit SecretBytes(size_t size) : bytes_(size) {}
    explicit SecretBytes(ByteView bytes) : bytes_(ToBytes(bytes)) {}
    SecretBytes(const SecretBytes&) = default;
    SecretBytes(SecretBytes&&) noexcept = default;
    SecretBytes& operator=(SecretBytes other) noexcept {
        bytes_.swap(other.bytes_);
        return *this;
    }

    static SecretBytes Joined(std::initializer_list<ByteView> pieces);

    ByteView View() const { return bytes_; }
    MutableByteView View() { return bytes_; }
    size_t Size() const { return bytes_.size(); }

private:
    Bytes bytes_;
};

/// A terminated text that leaves no copy behind when it grows, shrinks or goes.
class SecretText {
public:
    SecretText() = default;
    explicit SecretText(std::u16string_view text);
    SecretText(const SecretText& other) : SecretText(other.View()) {}
    SecretText& operator=(const SecretText& other);

    std::u16string_view View() const { return {CStr(), length_}; }
    const char16_t* CStr() const;
    std::span<char16_t> Units() { return {reinterpret_cast<char16_t*>(storage_.View().data()), length_}; }
    size_t Size() const { return length_; }
    bool Empty() const { return length_ == 0; }

    void Append(char16_t unit);
    /// Does nothing to an empty text.
    void RemoveLast();
    void Clear();

    /// The text in a zero-padded field of the given size in bytes.
    SecretBytes ToField(size_t size) const;

    friend bool operator==(const SecretText& a, const SecretText& b) { return a.View() == b.View(); }

private:
    SecretBytes storage_;
    size_t length_ = 0;
};
