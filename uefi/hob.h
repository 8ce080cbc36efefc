// The hand-off blocks that the early boot phase leaves behind, found among the configuration tables.
#pragma once

#include "uefi/types.h"

constexpr EFI_GUID EFI_HOB_LIST_GUID = "7739F24C-93D7-11D4-9A3A-0090273FC14D"_guid;

constexpr uint16_t EFI_HOB_TYPE_HANDOFF = 0x0001;
constexpr uint16_t EFI_HOB_TYPE_MEMORY_ALLOCATION = 0x0002;
constexpr uint16_t EFI_HOB_TYPE_GUID_EXTENSION = 0x0004;
constexpr uint16_t EFI_HOB_TYPE_UEFI_CAPSULE = 0x000B;
constexpr uint16_t EFI_HOB_TYPE_END_OF_HOB_LIST = 0xFFFF;

using EFI_BOOT_MODE = uint32_t;
constexpr EFI_BOOT_MODE BOOT_WITH_FULL_CONFIGURATION = 0x00;
constexpr EFI_BOOT_MODE BOOT_WITH_MINIMAL_CONFIGURATION = 0x01;
constexpr EFI_BOOT_MODE BOOT_ASSUMING_NO_CONFIGURATION_CHANGES = 0x02;
constexpr EFI_BOOT_MODE BOOT_WITH_DEFAULT_SETTINGS = 0x04;
constexpr EFI_BOOT_MODE BOOT_ON_S4_RESUME = 0x05;
constexpr EFI_BOOT_MODE BOOT_ON_S3_RESUME = 0x11;
constexpr EFI_BOOT_MODE BOOT_ON_FLASH_UPDATE = 0x12;
constexpr EFI_BOOT_MODE BOOT_IN_RECOVERY_MODE = 0x20;

struct EFI_HOB_GENERIC_HEADER {
    uint16_t HobType;
    uint16_t HobLength;
    uint32_t Reserved;
};

// Always the first block of the list.
struct EFI_HOB_HANDOFF_INFO_TABLE {
    EFI_HOB_GENERIC_HEADER Header;
    uint32_t Version;
    EFI_BOOT_MODE BootMode;
    uint64_t EfiMemoryTop;
    uint64_t EfiMemoryBottom;
    uint64_t EfiFreeMemoryTop;
    uint64_t EfiFreeMemoryBottom;
    uint64_t EfiEndOfHobList;
};
static_assert(sizeof(EFI_HOB_HANDOFF_INFO_TABLE) == 56);

/// The name of the memory-allocation block that holds the stack of the boot services.
constexpr EFI_GUID EFI_HOB_MEMORY_ALLOC_STACK_GUID = "4ED4BF27-4092-42E9-807D-527B1D00C9BD"_guid;

struct EFI_HOB_MEMORY_ALLOCATION {
    EFI_HOB_GENERIC_HEADER Header;
    EFI_GUID Name;
    uint64_t MemoryBaseAddress;
    uint64_t MemoryLength;
    uint32_t MemoryType;
    uint8_t Reserved[4];
};
static_assert(sizeof(EFI_HOB_MEMORY_ALLOCATION) == 48);

// The data follows the name.
struct EFI_HOB_GUID_TYPE {
    EFI_HOB_GENERIC_HEADER Header;
    EFI_GUID Name;
};

struct EFI_HOB_UEFI_CAPSULE {
    EFI_HOB_GENERIC_HEADER Header;
    uint64_t BaseAddress;
    uint64_t Length;
};
