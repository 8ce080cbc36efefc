#include "gui/widgets/value_text.h"

#include <algorithm>

#include "uefi/base/format.h"
#include "uefi/base/text.h"

namespace {

constexpr unsigned kDecimal = 10;
constexpr unsigned kHexadecimal = 16;

bool IsNegative(uint64_t number) { return static_cast<int64_t>(number) < 0; }

// Reads up to the first character that is no digit. Fails when the number does not fit 64 bits of that signedness.
std::optional<uint64_t> ParseDecimalText(std::u16string_view text, bool isSigned) {
    while (!text.empty() && text.front() <= u' ') text.remove_prefix(1);
    const bool negative = text.starts_with(u'-');
    if (negative || text.starts_with(u'+')) text.remove_prefix(1);

    const std::u16string_view digits = text.substr(0, text.find_first_not_of(u"0123456789"));
    const auto magnitude = digits.empty() ? 0 : ParseUnsigned(digits, kDecimal);
    if (!magnitude) return std::nullopt;
    const uint64_t number = negative ? 0 - *magnitude : *magnitude;
    const bool fits = number == 0 || (isSigned ? IsNegative(number) == negative : !negative);
    if (!fits) return std::nullopt;
    return number;
}

}  // namespace

uint64_t ReadNumericValue(uint64_t number, ItemClass itemClass) {
    switch (itemClass) {
        case ItemClass::Unsigned8: return static_cast<uint8_t>(number);
        case ItemClass::Unsigned16: return static_cast<uint16_t>(number);
        case ItemClass::Unsigned32: return static_cast<uint32_t>(number);
        case ItemClass::Signed8: return static_cast<uint64_t>(static_cast<int8_t>(number));
        case ItemClass::Signed16: return static_cast<uint64_t>(static_cast<int16_t>(number));
        case ItemClass::Signed32: return static_cast<uint64_t>(static_cast<int32_t>(number));
        default: return number;
    }
}

std::u16string IntToDecimalString(int64_t number) { return Format(u"%d", number); }

std::u16string NumberToText(uint64_t number, ItemClass itemClass, DisplayForm form) {
    if (!IsNumber(itemClass)) return {};
    number = ReadNumericValue(number, itemClass);
    if (form == DisplayForm::Hexadecimal) return Format(u"%x", number);
    return IsSignedNumber(itemClass) ? IntToDecimalString(static_cast<int64_t>(number)) : Format(u"%u", number);
}

std::u16string TimeToText(const EFI_TIME& time, bool withSeconds) {
    if (withSeconds) return Format(u"%02d:%02d:%02d", time.Hour, time.Minute, time.Second);
    return Format(u"%02d:%02d", time.Hour, time.Minute);
}

std::u16string FormatValueAsText(const WidgetValue& value, ItemClass itemClass, DisplayForm form) {
    if (!value) return {};
    const EFI_TIME time = value.Time();
    switch (itemClass) {
        case ItemClass::Text:
        case ItemClass::OneOf:
        case ItemClass::Password:
        case ItemClass::ReadOnlyText: return std::u16string{value.Text()};
        case ItemClass::CheckBox: return value.Number() != 0 ? u"1" : u"0";
        case ItemClass::Date: return Format(u"%02d/%02d/%04d", time.Month, time.Day, time.Year);
        case ItemClass::Time: return TimeToText(time, true);
        case ItemClass::TimeWithoutSeconds: return TimeToText(time, false);
        default: return NumberToText(value.Number(), itemClass, form);
    }
}

uint16_t CountValueDigits(uint64_t number, DisplayForm form, ItemClass itemClass) {
    if (ReadNumericValue(number, itemClass) == 0) return 0;
    return static_cast<uint16_t>(NumberToText(number, itemClass, form).size());
}

std::optional<uint64_t> ParseHexText(std::u16string_view text) {
    return text.empty() ? 0 : ParseUnsigned(text, kHexadecimal);
}

WidgetValue ParseTextAsValue(std::u16string_view text, ItemClass itemClass, DisplayForm form) {
    if (IsNumber(itemClass)) {
        const auto number =
            form == DisplayForm::Hexadecimal ? ParseHexText(text) : ParseDecimalText(text, IsSignedNumber(itemClass));
        return number ? WidgetValue::OfNumber(*number) : WidgetValue{};
    }
    const bool isText =
        itemClass == ItemClass::Text || itemClass == ItemClass::OneOf || itemClass == ItemClass::Password;
    return isText ? WidgetValue::OfText(text) : WidgetValue{};
}

EditLimits EditLimitsOf(const WidgetData& data, ItemClass itemClass) {
    if (const auto* limits = std::get_if<TextLimits>(&data)) {
        if (itemClass != ItemClass::Text && itemClass != ItemClass::Password) return {};
        return {.minimumLength = limits->minimum, .maximumLength = limits->maximum};
    }
    const auto* range = std::get_if<NumberRange>(&data);
    if (!range || !IsNumber(itemClass)) return {};

    // Below zero the minimum is not the shortest number, and the maximum need not be the longest.
    const bool reachesBelowZero = IsSignedNumber(itemClass) && IsNegative(ReadNumericValue(range->minimum, itemClass));
    const uint16_t minimumDigits = CountValueDigits(range->minimum, range->form, itemClass);
    const uint16_t maximumDigits = CountValueDigits(range->maximum, range->form, itemClass);
    return {.minimumLength = reachesBelowZero ? uint16_t{0} : minimumDigits,
            .maximumLength = std::max({minimumDigits, maximumDigits, uint16_t{1}}),
            .form = range->form};
}
