// The Unicode Collation2 protocol: comparing and matching text without regard to case.
#pragma once

#include "uefi/types.h"

// Declares the firmware's table for case-insensitive text work, whose typed functions take the
// protocol itself as their first argument.
struct EFI_UNICODE_COLLATION2_PROTOCOL {
    static constexpr EFI_GUID kGuid = "A4C751FC-23AE-4C3E-92E9-4964CF63F349"_guid;

    ptrdiff_t (*StriColl)(EFI_UNICODE_COLLATION2_PROTOCOL* self, const char16_t* first, const char16_t* second);
    bool (*MetaiMatch)(EFI_UNICODE_COLLATION2_PROTOCOL* self, const char16_t* text, const char16_t* pattern);
    // Converts in place, so the text must be writable.
    void (*StrLwr)(EFI_UNICODE_COLLATION2_PROTOCOL* self, char16_t* text);
    void (*StrUpr)(EFI_UNICODE_COLLATION2_PROTOCOL* self, char16_t* text);
    void* FatToStr;
    void* StrToFat;
    const char* SupportedLanguages;
};
