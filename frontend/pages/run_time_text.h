// Puts a computed text where widgets read it by token, whichever language is current when they do.
#pragma once

#include <string_view>

#include "resources/string_ids.h"
#include "uefi/types.h"

// Sets a string in every language that its package holds. The text is cut after 1023 characters.
EFI_STATUS SetHiiStringAllLanguages(EFI_HII_HANDLE handle, uint16_t token, std::u16string_view text);

// The same for a string of our own.
EFI_STATUS SetHiiStringAllLanguages(Str id, std::u16string_view text);
