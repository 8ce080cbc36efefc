// Small string routines that the text screen shares with the rest of the driver.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "uefi/types.h"

enum class NumberBase : uint8_t { Decimal = 10, Hexadecimal = 16, SignedDecimal = 32 };

/// Reads up to the first character that is no digit.
uint64_t TextToNumber(std::u16string_view text, NumberBase base);
std::u16string FormatTwoDigits(unsigned value);

/// Folds a to z to upper case in place.
void UppercasePassword(std::span<char16_t> text);

/// Adds the text under one new token in every language; 0xFFFF on failure.
EFI_STRING_ID SetStringInAllLanguages(EFI_HII_HANDLE handle, std::u16string_view text);
/// The same for a text that is registered again and again (option texts of lists that are rebuilt at every visit): a
/// package never gives a string back, so the token made first is given again while it still reads as the text.
EFI_STRING_ID SetSharedStringInAllLanguages(EFI_HII_HANDLE handle, std::u16string_view text);

/// Fills the version and the year into the title line and the version line of every language.
void FormatSetupTitleStrings();
