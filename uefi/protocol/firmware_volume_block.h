// The Firmware Volume Block protocol: the storage under a firmware volume.
#pragma once

#include "uefi/types.h"

struct EFI_FIRMWARE_VOLUME_BLOCK_PROTOCOL {
    static constexpr EFI_GUID kGuid = "8F644FA9-E850-4DB1-9CE2-0B44698E8DA4"_guid;

    EFI_STATUS (*GetAttributes)(const EFI_FIRMWARE_VOLUME_BLOCK_PROTOCOL* self, uint32_t* attributes);
    void* SetAttributes;
    EFI_STATUS (*GetPhysicalAddress)(const EFI_FIRMWARE_VOLUME_BLOCK_PROTOCOL* self, uint64_t* address);
    EFI_STATUS(*GetBlockSize)
    (const EFI_FIRMWARE_VOLUME_BLOCK_PROTOCOL* self, uint64_t block, size_t* blockSize, size_t* blockCount);
    EFI_STATUS(*Read)
    (const EFI_FIRMWARE_VOLUME_BLOCK_PROTOCOL* self, uint64_t block, size_t offset, size_t* size, uint8_t* buffer);
    void* Write;
    void* EraseBlocks;
    EFI_HANDLE ParentHandle;
};
static_assert(sizeof(EFI_FIRMWARE_VOLUME_BLOCK_PROTOCOL) == 64);
