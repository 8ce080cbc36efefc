// The basic types and status codes of UEFI.
//
// The image's compiler uses the UEFI calling convention for every function, so function pointers need no annotation.
#pragma once

#include <cstddef>
#include <cstdint>

using EFI_STATUS = uint64_t;
using EFI_HANDLE = void*;
using EFI_EVENT = void*;
using EFI_TPL = size_t;
using EFI_LBA = uint64_t;
using EFI_PHYSICAL_ADDRESS = uint64_t;
using EFI_HII_HANDLE = void*;
using EFI_STRING_ID = uint16_t;

constexpr EFI_STATUS kStatusErrorBit = EFI_STATUS{1} << 63;

constexpr bool EFI_ERROR(EFI_STATUS status) { return (status & kStatusErrorBit) != 0; }

constexpr EFI_STATUS EFI_SUCCESS = 0;
constexpr EFI_STATUS EFI_WARN_UNKNOWN_GLYPH = 1;
constexpr EFI_STATUS EFI_WARN_DELETE_FAILURE = 2;
constexpr EFI_STATUS EFI_WARN_WRITE_FAILURE = 3;
constexpr EFI_STATUS EFI_WARN_BUFFER_TOO_SMALL = 4;
constexpr EFI_STATUS EFI_LOAD_ERROR = kStatusErrorBit | 1;
constexpr EFI_STATUS EFI_INVALID_PARAMETER = kStatusErrorBit | 2;
constexpr EFI_STATUS EFI_UNSUPPORTED = kStatusErrorBit | 3;
constexpr EFI_STATUS EFI_BAD_BUFFER_SIZE = kStatusErrorBit | 4;
constexpr EFI_STATUS EFI_BUFFER_TOO_SMALL = kStatusErrorBit | 5;
constexpr EFI_STATUS EFI_NOT_READY = kStatusErrorBit | 6;
constexpr EFI_STATUS EFI_DEVICE_ERROR = kStatusErrorBit | 7;
constexpr EFI_STATUS EFI_WRITE_PROTECTED = kStatusErrorBit | 8;
constexpr EFI_STATUS EFI_OUT_OF_RESOURCES = kStatusErrorBit | 9;
constexpr EFI_STATUS EFI_VOLUME_CORRUPTED = kStatusErrorBit | 10;
constexpr EFI_STATUS EFI_VOLUME_FULL = kStatusErrorBit | 11;
constexpr EFI_STATUS EFI_NO_MEDIA = kStatusErrorBit | 12;
constexpr EFI_STATUS EFI_MEDIA_CHANGED = kStatusErrorBit | 13;
constexpr EFI_STATUS EFI_NOT_FOUND = kStatusErrorBit | 14;
constexpr EFI_STATUS EFI_ACCESS_DENIED = kStatusErrorBit | 15;
constexpr EFI_STATUS EFI_NO_RESPONSE = kStatusErrorBit | 16;
constexpr EFI_STATUS EFI_NO_MAPPING = kStatusErrorBit | 17;
constexpr EFI_STATUS EFI_TIMEOUT = kStatusErrorBit | 18;
constexpr EFI_STATUS EFI_NOT_STARTED = kStatusErrorBit | 19;
constexpr EFI_STATUS EFI_ALREADY_STARTED = kStatusErrorBit | 20;
constexpr EFI_STATUS EFI_ABORTED = kStatusErrorBit | 21;
constexpr EFI_STATUS EFI_ICMP_ERROR = kStatusErrorBit | 22;
constexpr EFI_STATUS EFI_TFTP_ERROR = kStatusErrorBit | 23;
constexpr EFI_STATUS EFI_PROTOCOL_ERROR = kStatusErrorBit | 24;
constexpr EFI_STATUS EFI_INCOMPATIBLE_VERSION = kStatusErrorBit | 25;
constexpr EFI_STATUS EFI_SECURITY_VIOLATION = kStatusErrorBit | 26;
constexpr EFI_STATUS EFI_CRC_ERROR = kStatusErrorBit | 27;
constexpr EFI_STATUS EFI_END_OF_MEDIA = kStatusErrorBit | 28;
constexpr EFI_STATUS EFI_END_OF_FILE = kStatusErrorBit | 31;
constexpr EFI_STATUS EFI_INVALID_LANGUAGE = kStatusErrorBit | 32;
constexpr EFI_STATUS EFI_COMPROMISED_DATA = kStatusErrorBit | 33;

/// Unaligned, so that it can stand anywhere in a stored record.
#pragma pack(push, 1)
struct EFI_GUID {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];

    friend constexpr bool operator==(const EFI_GUID&, const EFI_GUID&) = default;
    friend constexpr bool operator<(const EFI_GUID& a, const EFI_GUID& b) {
        if (a.Data1 != b.Data1) return a.Data1 < b.Data1;
        if (a.Data2 != b.Data2) return a.Data2 < b.Data2;
        if (a.Data3 != b.Data3) return a.Data3 < b.Data3;
        for (size_t i = 0; i < sizeof a.Data4; ++i) {
            if (a.Data4[i] != b.Data4[i]) return a.Data4[i] < b.Data4[i];
        }
        return false;
    }
};
#pragma pack(pop)
static_assert(sizeof(EFI_GUID) == 16);

/// Declared only: a call from the literal below stops the compilation.
void MalformedGuidLiteral();

/// A GUID in its registry form: "8A91B1E1-56C7-4ADC-ABEB-1C2CA1729EFF"_guid.
consteval EFI_GUID operator""_guid(const char* text, size_t length) {
    if (length != sizeof "00000000-0000-0000-0000-000000000000" - 1) MalformedGuidLiteral();
    const auto next = [&text](int digits) {
        if (*text == '-') ++text;
        uint32_t value = 0;
        for (; digits > 0; --digits, ++text) {
            const char lower = static_cast<char>(*text | ('a' - 'A'));
            const bool decimal = *text >= '0' && *text <= '9';
            if (!decimal && (lower < 'a' || lower > 'f')) MalformedGuidLiteral();
            value = value << 4 | static_cast<uint32_t>(decimal ? *text - '0' : lower - 'a' + 10);
        }
        return value;
    };
    EFI_GUID guid{next(8), static_cast<uint16_t>(next(4)), static_cast<uint16_t>(next(4)), {}};
    for (uint8_t& byte : guid.Data4) byte = static_cast<uint8_t>(next(2));
    return guid;
}

struct EFI_TIME {
    uint16_t Year;
    uint8_t Month;
    uint8_t Day;
    uint8_t Hour;
    uint8_t Minute;
    uint8_t Second;
    uint8_t Pad1;
    uint32_t Nanosecond;
    int16_t TimeZone;
    uint8_t Daylight;
    uint8_t Pad2;

    friend constexpr bool operator==(const EFI_TIME&, const EFI_TIME&) = default;
};
static_assert(sizeof(EFI_TIME) == 16);

constexpr int16_t EFI_UNSPECIFIED_TIMEZONE = 0x07FF;
