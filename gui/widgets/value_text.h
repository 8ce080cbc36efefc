// Turns widget values into display text, and edited text back into values.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "gui/widgets/widget_types.h"

// Empty for a class that has no text form, and for no value.
std::u16string FormatValueAsText(const WidgetValue& value, ItemClass itemClass,
                                 DisplayForm form = DisplayForm::SignedDecimal);

// No value when the text does not parse. A number is not cut to its class's width, so that it can be range-checked.
WidgetValue ParseTextAsValue(std::u16string_view text, ItemClass itemClass, DisplayForm form);

// The number at its class's width: sign-extended for the signed classes, else zero-extended.
uint64_t ReadNumericValue(uint64_t number, ItemClass itemClass);

std::u16string NumberToText(uint64_t number, ItemClass itemClass, DisplayForm form);
std::u16string TimeToText(const EFI_TIME& time, bool withSeconds);
std::u16string IntToDecimalString(int64_t number);

// The characters that a number takes, its sign included. Zero takes none, so that an empty field may stand for it.
uint16_t CountValueDigits(uint64_t number, DisplayForm form, ItemClass itemClass);

// Nothing when a character is not a hexadecimal digit or the number has more than 64 bits.
std::optional<uint64_t> ParseHexText(std::u16string_view text);

// The length bounds and display form that an editor of this class takes from its data record.
struct EditLimits {
    uint16_t minimumLength = 0;
    uint16_t maximumLength = 0;
    DisplayForm form = DisplayForm::SignedDecimal;
};
EditLimits EditLimitsOf(const WidgetData& data, ItemClass itemClass);
