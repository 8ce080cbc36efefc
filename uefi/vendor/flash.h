// The update capsule, and the protocol of the flash driver that every firmware image carries.
#pragma once

#include "uefi/types.h"

constexpr EFI_GUID kUpdateCapsuleGuid = "4A3CA68B-7723-48FB-803D-578CC1FEC44D"_guid;
constexpr EFI_GUID kFlashDriverFile = "97AF1D95-203C-42DE-8D6B-D13EB7E5A55A"_guid;

#pragma pack(push, 1)

/// Between this header and the firmware image lies the signature: a u16 length, then RSASSA-PKCS1-v1_5 with SHA-256
/// over every other byte of the file.
struct UpdateCapsuleHeader {
    EFI_GUID CapsuleGuid;
    uint32_t HeaderSize;
    uint32_t Flags;
    uint32_t CapsuleImageSize;
    uint16_t ImageOffset;
};
static_assert(sizeof(UpdateCapsuleHeader) == 30);

struct FLASH_DATA_BLOCK {
    uint8_t Reserved1[25];
    const char* VersionPart1;
    const char* VersionPart2;
    uint8_t Reserved2[8];
    const char* DateText;
    uint8_t Reserved3[4];
    uint32_t* OptionWord;
    volatile uint32_t* ProgressCounter;  ///< The work that Flash still has to do.
    const char* ModelText;
    const char* ErrorText;
};
static_assert(offsetof(FLASH_DATA_BLOCK, DateText) == 49);
static_assert(offsetof(FLASH_DATA_BLOCK, OptionWord) == 61);
static_assert(offsetof(FLASH_DATA_BLOCK, ErrorText) == 85);

#pragma pack(pop)

struct VEXA_FLASH_PROTOCOL {
    static constexpr EFI_GUID kGuid = "87D4C966-0B3D-486B-8D53-E5D1C9D82E40"_guid;
    static constexpr uint32_t kUpdateOptions = 0x40101;
    static constexpr uint32_t kUpdateMode = 16;

    /// Takes the image as it was read, with any capsule header, and returns 0 for success.
    using Operation = uint32_t(const void* image, void (*progress)(), uint32_t mode);

    void* Reserved;
    FLASH_DATA_BLOCK* DataBlock;
    Operation* Flash;
    Operation* Check;
};
