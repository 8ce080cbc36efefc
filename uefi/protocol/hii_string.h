// The HII String protocol: the strings of a package list, by id and language. Sizes are in bytes.
#pragma once

#include "uefi/types.h"

struct EFI_FONT_INFO;

struct EFI_HII_STRING_PROTOCOL {
    static constexpr EFI_GUID kGuid = "0FD96974-23AA-4CDC-B9CB-98D17750322A"_guid;

    EFI_STATUS(*NewString)
    (const EFI_HII_STRING_PROTOCOL* self, EFI_HII_HANDLE list, EFI_STRING_ID* id, const char* language,
     const char16_t* languageName, const char16_t* text, const EFI_FONT_INFO* font);
    EFI_STATUS(*GetString)
    (const EFI_HII_STRING_PROTOCOL* self, const char* language, EFI_HII_HANDLE list, EFI_STRING_ID id, char16_t* text,
     size_t* textSize, EFI_FONT_INFO** font);
    EFI_STATUS(*SetString)
    (const EFI_HII_STRING_PROTOCOL* self, EFI_HII_HANDLE list, EFI_STRING_ID id, const char* language,
     const char16_t* text, const EFI_FONT_INFO* font);
    EFI_STATUS(*GetLanguages)
    (const EFI_HII_STRING_PROTOCOL* self, EFI_HII_HANDLE list, char* languages, size_t* languagesSize);
    EFI_STATUS(*GetSecondaryLanguages)
    (const EFI_HII_STRING_PROTOCOL* self, EFI_HII_HANDLE list, const char* primaryLanguage, char* languages,
     size_t* languagesSize);
};
