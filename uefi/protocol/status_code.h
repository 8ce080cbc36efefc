// The Status Code Runtime protocol: progress, error and debug reports (PI specification, volume 3).
#pragma once

#include "uefi/types.h"

using EFI_STATUS_CODE_TYPE = uint32_t;
constexpr EFI_STATUS_CODE_TYPE EFI_STATUS_CODE_TYPE_MASK = 0xFF;
constexpr EFI_STATUS_CODE_TYPE EFI_PROGRESS_CODE = 1;
constexpr EFI_STATUS_CODE_TYPE EFI_ERROR_CODE = 2;
constexpr EFI_STATUS_CODE_TYPE EFI_DEBUG_CODE = 3;
constexpr EFI_STATUS_CODE_TYPE EFI_ERROR_MINOR = 0x40000000;
constexpr EFI_STATUS_CODE_TYPE EFI_ERROR_MAJOR = 0x80000000;

using EFI_STATUS_CODE_VALUE = uint32_t;

// Size bytes of the kind that Type names follow the header.
struct EFI_STATUS_CODE_DATA {
    uint16_t HeaderSize;
    uint16_t Size;
    EFI_GUID Type;
};
static_assert(sizeof(EFI_STATUS_CODE_DATA) == 20);

enum EFI_STRING_TYPE : uint32_t { EfiStringAscii, EfiStringUnicode, EfiStringToken };

struct EFI_STATUS_CODE_STRING_DATA {
    static constexpr EFI_GUID kGuid = "92D11080-496F-4D95-BE7E-037488382B0A"_guid;

    EFI_STATUS_CODE_DATA DataHeader;
    EFI_STRING_TYPE StringType;
    union {
        const char* Ascii;
        const char16_t* Unicode;
        struct {
            EFI_HII_HANDLE Handle;
            EFI_STRING_ID Token;
        } Hii;
    } String;
};
static_assert(sizeof(EFI_STATUS_CODE_STRING_DATA) == 40);

struct EFI_STATUS_CODE_RUNTIME_PROTOCOL {
    static constexpr EFI_GUID kGuid = "D2B2B828-0826-48A7-B3DF-983C006024F0"_guid;

    EFI_STATUS(*ReportStatusCode)
    (EFI_STATUS_CODE_TYPE type, EFI_STATUS_CODE_VALUE value, uint32_t instance, const EFI_GUID* caller,
     const EFI_STATUS_CODE_DATA* data);
};
