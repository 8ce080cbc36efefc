// HII packages and package lists, and the protocol by which a loaded image offers its own list.
#pragma once

#include "uefi/types.h"

constexpr uint8_t EFI_HII_PACKAGE_TYPE_ALL = 0x00;
constexpr uint8_t EFI_HII_PACKAGE_TYPE_GUID = 0x01;
constexpr uint8_t EFI_HII_PACKAGE_FORMS = 0x02;
constexpr uint8_t EFI_HII_PACKAGE_STRINGS = 0x04;
constexpr uint8_t EFI_HII_PACKAGE_FONTS = 0x05;
constexpr uint8_t EFI_HII_PACKAGE_IMAGES = 0x06;
constexpr uint8_t EFI_HII_PACKAGE_SIMPLE_FONTS = 0x07;
constexpr uint8_t EFI_HII_PACKAGE_DEVICE_PATH = 0x08;
constexpr uint8_t EFI_HII_PACKAGE_KEYBOARD_LAYOUT = 0x09;
constexpr uint8_t EFI_HII_PACKAGE_END = 0xDF;

// The blocks of a string package.
constexpr uint8_t EFI_HII_SIBT_END = 0x00;
constexpr uint8_t EFI_HII_SIBT_STRING_UCS2 = 0x14;
constexpr uint8_t EFI_HII_SIBT_DUPLICATE = 0x20;
constexpr uint8_t EFI_HII_SIBT_SKIP2 = 0x21;
constexpr uint8_t EFI_HII_SIBT_SKIP1 = 0x22;

#pragma pack(push, 1)
struct EFI_HII_PACKAGE_HEADER {
    uint32_t Length : 24;
    uint32_t Type : 8;
};

struct EFI_HII_PACKAGE_LIST_HEADER {
    EFI_GUID PackageListGuid;
    uint32_t PackageLength;
};

// The language code follows as terminated ASCII.
struct EFI_HII_STRING_PACKAGE_HDR {
    EFI_HII_PACKAGE_HEADER Header;
    uint32_t HdrSize;
    uint32_t StringInfoOffset;
    char16_t LanguageWindow[16];
    EFI_STRING_ID LanguageName;
};
#pragma pack(pop)
static_assert(sizeof(EFI_HII_PACKAGE_HEADER) == 4);
static_assert(sizeof(EFI_HII_PACKAGE_LIST_HEADER) == 20);
static_assert(sizeof(EFI_HII_STRING_PACKAGE_HDR) == 46);

// The interface is the package list itself.
struct EFI_HII_PACKAGE_LIST_PROTOCOL : EFI_HII_PACKAGE_LIST_HEADER {
    static constexpr EFI_GUID kGuid = "6A1EE763-D47A-43B4-AABE-EF1DE2AB56FC"_guid;
};
