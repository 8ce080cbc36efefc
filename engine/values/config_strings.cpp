#include "engine/values/config_strings.h"

#include <algorithm>
#include <array>

#include "uefi/base/format.h"
#include "uefi/base/text.h"

namespace {

constexpr unsigned kHex = 16;
constexpr size_t kDigitsPerUnit = 4;

constexpr uint8_t kNotHex = 0xFF;
constexpr size_t kAsciiEnd = 0x80;
constexpr unsigned kBitsPerDigit = 4;

// A value a character, so that a long value string costs one load a digit.
constexpr auto kHexValues = [] {
    std::array<uint8_t, kAsciiEnd> values{};
    for (size_t c = 0; c < kAsciiEnd; ++c) values[c] = DigitValue(static_cast<char16_t>(c), kHex).value_or(kNotHex);
    return values;
}();

uint8_t HexValue(char16_t c) { return c < kAsciiEnd ? kHexValues[c] : kNotHex; }

std::u16string_view LeadingDigits(std::u16string_view text) {
    const auto end = std::ranges::find_if(text, [](char16_t c) { return HexValue(c) == kNotHex; });
    return text.substr(0, end - text.begin());
}

uint64_t ValueOf(std::u16string_view digits) { return ParseUnsigned(digits, kHex).value_or(0); }

// Cuts off what precedes the next '&', and that too.
std::u16string_view TakeField(std::u16string_view& text) {
    const std::u16string_view field = text.substr(0, text.find(u'&'));
    text.remove_prefix(std::min(field.size() + 1, text.size()));
    return field;
}

std::optional<std::u16string_view> After(std::u16string_view text, std::u16string_view marker) {
    const size_t position = text.find(marker);
    return position == text.npos ? std::nullopt : std::optional{text.substr(position + marker.size())};
}

bool CutPrefix(std::u16string_view& text, std::u16string_view prefix) {
    if (!text.starts_with(prefix)) return false;
    text.remove_prefix(prefix.size());
    return true;
}

bool ValidateConfigResponse(std::u16string_view response, bool isNameValue) {
    if (!response.starts_with(u"GUID=") || !After(response, u"&NAME=") || !After(response, u"&PATH=")) return false;
    return isNameValue || (After(response, u"&OFFSET=") && After(response, u"&WIDTH=") && After(response, u"&VALUE="));
}

}  // namespace

std::u16string BufferToHexString(ByteView data) { return ToUpper(BytesToConfigHex(Bytes(data.rbegin(), data.rend()))); }

Bytes HexStringToBytes(std::u16string_view text) {
    const std::u16string_view digits = LeadingDigits(text);
    Bytes bytes((digits.size() + 1) / 2);
    // The last digit is the low half of the first byte; an odd count leaves the last byte a single digit.
    auto digit = digits.rbegin();
    for (uint8_t& byte : bytes) {
        byte = HexValue(*digit++);
        if (digit != digits.rend()) byte |= HexValue(*digit++) << kBitsPerDigit;
    }
    return bytes;
}

std::u16string BytesToConfigHex(ByteView data) {
    constexpr std::u16string_view kDigits = u"0123456789abcdef";
    std::u16string text;
    for (const uint8_t byte : data) text.append({kDigits[byte / kHex], kDigits[byte % kHex]});
    return text;
}

Bytes HexPairsToBytes(std::u16string_view text) {
    const std::u16string_view digits = LeadingDigits(text);
    Bytes bytes;
    for (size_t i = 0; i < digits.size(); i += 2) bytes.push_back(static_cast<uint8_t>(ValueOf(digits.substr(i, 2))));
    return bytes;
}

std::u16string UnicodeToConfigHex(std::u16string_view text) {
    ByteWriter units;
    for (const char16_t unit : text) units.Be16(unit);
    return BytesToConfigHex(units.View());
}

std::u16string HexToUnicode(std::u16string_view text) {
    std::u16string units;
    for (auto digits = LeadingDigits(text); digits.size() >= kDigitsPerUnit; digits.remove_prefix(kDigitsPerUnit)) {
        units += static_cast<char16_t>(ValueOf(digits.substr(0, kDigitsPerUnit)));
    }
    return units;
}

std::u16string EncodeNameValueValue(ByteView value) {
    return value.size() <= sizeof(uint64_t) ? BufferToHexString(value) : ToUpper(UnicodeToConfigHex(Ucs2Field(value)));
}

Bytes DecodeNameValueValue(std::u16string_view text, size_t size) {
    return size <= sizeof(uint64_t) ? HexStringToBytes(text) : ToBytes(BytesOfElements(HexToUnicode(text)));
}

std::u16string ConstructConfigHdr(const EFI_GUID& guid, std::u16string_view name, ByteView devicePath) {
    return u"GUID=" + BytesToConfigHex(BytesOf(guid)) + u"&NAME=" + UnicodeToConfigHex(name) + u"&PATH=" +
           BytesToConfigHex(devicePath);
}

std::u16string FormatOffsetWidth(size_t offset, size_t width) {
    return u"OFFSET=" + ToLower(Format(u"%x", offset)) + u"&WIDTH=" + ToLower(Format(u"%x", width));
}

std::u16string FormatConfigBlock(ByteView value) {
    return FormatOffsetWidth(0, value.size()) + u"&VALUE=" + BufferToHexString(value);
}

bool ApplyConfigBlocks(std::u16string_view configuration, MutableByteView value) {
    bool applied = false;
    while (!configuration.empty()) {
        std::u16string_view offset = TakeField(configuration);
        if (!CutPrefix(offset, u"OFFSET=")) continue;
        std::u16string_view width = TakeField(configuration);
        std::u16string_view digits = TakeField(configuration);
        if (!CutPrefix(width, u"WIDTH=") || !CutPrefix(digits, u"VALUE=")) return false;

        const auto block =
            Slice(value, ParseUnsigned(offset, kHex).value_or(SIZE_MAX), ParseUnsigned(width, kHex).value_or(SIZE_MAX));
        if (!block) return false;
        std::ranges::fill(*block, 0);
        CopyBytes(*block, HexStringToBytes(digits));
        applied = true;
    }
    return applied;
}

std::optional<Bytes> ParseConfigResponse(std::u16string_view response, std::u16string_view name, size_t size) {
    if (!ValidateConfigResponse(response, !name.empty())) return std::nullopt;
    const std::u16string marker = u"&" + std::u16string(name.empty() ? u"VALUE" : name) + u"=";
    const auto text = After(*After(response, u"&PATH="), marker);
    if (!text) return std::nullopt;
    Bytes value = name.empty() ? HexStringToBytes(*text) : DecodeNameValueValue(*text, size);
    if (value.size() < size) value.resize(size);
    return value;
}

std::u16string StripValueFields(std::u16string_view configuration) {
    std::u16string request{configuration};
    for (size_t field = 0; (field = request.find(u"&VALUE=", field)) != request.npos;) {
        request.erase(field, request.find(u'&', field + 1) - field);
    }
    return request;
}
