// The stored form of a firmware volume, its files and their sections (PI specification, volume 3).
#pragma once

#include "uefi/types.h"

constexpr uint32_t EFI_FVH_SIGNATURE = 0x4856465F;  // "_FVH"
constexpr uint32_t EFI_FVB2_ERASE_POLARITY = 0x800;
constexpr EFI_GUID EFI_FIRMWARE_FILE_SYSTEM2_GUID = "8C8CE578-8A3D-4F1C-9935-896185C32DD3"_guid;
constexpr EFI_GUID EFI_FIRMWARE_FILE_SYSTEM3_GUID = "5473C07A-3DCB-4DCA-BD6F-1E9689E7349A"_guid;

constexpr size_t kFirmwareFileAlignment = 8;
constexpr size_t kFirmwareSectionAlignment = 4;

using EFI_FV_FILETYPE = uint8_t;
constexpr EFI_FV_FILETYPE EFI_FV_FILETYPE_ALL = 0x00;
constexpr EFI_FV_FILETYPE EFI_FV_FILETYPE_RAW = 0x01;
constexpr EFI_FV_FILETYPE EFI_FV_FILETYPE_FREEFORM = 0x02;
constexpr EFI_FV_FILETYPE EFI_FV_FILETYPE_DRIVER = 0x07;
constexpr EFI_FV_FILETYPE EFI_FV_FILETYPE_APPLICATION = 0x09;
constexpr EFI_FV_FILETYPE EFI_FV_FILETYPE_FIRMWARE_VOLUME_IMAGE = 0x0B;
constexpr EFI_FV_FILETYPE EFI_FV_FILETYPE_FFS_PAD = 0xF0;

constexpr uint8_t FFS_ATTRIB_LARGE_FILE = 0x01;
constexpr uint8_t FFS_ATTRIB_CHECKSUM = 0x40;

constexpr uint8_t EFI_FILE_HEADER_CONSTRUCTION = 0x01;
constexpr uint8_t EFI_FILE_HEADER_VALID = 0x02;
constexpr uint8_t EFI_FILE_DATA_VALID = 0x04;
constexpr uint8_t EFI_FILE_MARKED_FOR_UPDATE = 0x08;
constexpr uint8_t EFI_FILE_DELETED = 0x10;
constexpr uint8_t EFI_FILE_HEADER_INVALID = 0x20;

using EFI_SECTION_TYPE = uint8_t;
constexpr EFI_SECTION_TYPE EFI_SECTION_ALL = 0x00;
constexpr EFI_SECTION_TYPE EFI_SECTION_COMPRESSION = 0x01;
constexpr EFI_SECTION_TYPE EFI_SECTION_GUID_DEFINED = 0x02;
constexpr EFI_SECTION_TYPE EFI_SECTION_PE32 = 0x10;
constexpr EFI_SECTION_TYPE EFI_SECTION_DXE_DEPEX = 0x13;
constexpr EFI_SECTION_TYPE EFI_SECTION_VERSION = 0x14;
constexpr EFI_SECTION_TYPE EFI_SECTION_USER_INTERFACE = 0x15;
constexpr EFI_SECTION_TYPE EFI_SECTION_FIRMWARE_VOLUME_IMAGE = 0x17;
constexpr EFI_SECTION_TYPE EFI_SECTION_FREEFORM_SUBTYPE_GUID = 0x18;
constexpr EFI_SECTION_TYPE EFI_SECTION_RAW = 0x19;

constexpr uint8_t EFI_NOT_COMPRESSED = 0;
constexpr uint8_t EFI_STANDARD_COMPRESSION = 1;
constexpr uint16_t EFI_GUIDED_SECTION_PROCESSING_REQUIRED = 0x01;

#pragma pack(push, 1)
// The block map follows, up to HeaderLength.
struct EFI_FIRMWARE_VOLUME_HEADER {
    uint8_t ZeroVector[16];
    EFI_GUID FileSystemGuid;
    uint64_t FvLength;
    uint32_t Signature;
    uint32_t Attributes;
    uint16_t HeaderLength;
    uint16_t Checksum;
    uint16_t ExtHeaderOffset;
    uint8_t Reserved;
    uint8_t Revision;
};

struct EFI_FV_BLOCK_MAP_ENTRY {
    uint32_t NumBlocks;
    uint32_t Length;
};

struct EFI_FIRMWARE_VOLUME_EXT_HEADER {
    EFI_GUID FvName;
    uint32_t ExtHeaderSize;
};

struct EFI_FFS_FILE_HEADER {
    EFI_GUID Name;
    uint16_t IntegrityCheck;
    EFI_FV_FILETYPE Type;
    uint8_t Attributes;
    uint32_t Size : 24;
    uint32_t State : 8;
};

// A size of kExtendedSectionSize means that the real one follows in 32 bits.
struct EFI_COMMON_SECTION_HEADER {
    uint32_t Size : 24;
    uint32_t Type : 8;
};
constexpr uint32_t kExtendedSectionSize = 0xFFFFFF;

struct EFI_COMPRESSION_SECTION {
    EFI_COMMON_SECTION_HEADER CommonHeader;
    uint32_t UncompressedLength;
    uint8_t CompressionType;
};

struct EFI_GUID_DEFINED_SECTION {
    EFI_COMMON_SECTION_HEADER CommonHeader;
    EFI_GUID SectionDefinitionGuid;
    uint16_t DataOffset;
    uint16_t Attributes;
};
#pragma pack(pop)
static_assert(sizeof(EFI_FIRMWARE_VOLUME_HEADER) == 56);
static_assert(sizeof(EFI_FFS_FILE_HEADER) == 24);
static_assert(sizeof(EFI_COMPRESSION_SECTION) == 9);
static_assert(sizeof(EFI_GUID_DEFINED_SECTION) == 24);
