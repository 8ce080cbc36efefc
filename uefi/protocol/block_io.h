// The Block I/O protocol: a disk or partition as numbered blocks.
#pragma once

#include "uefi/types.h"

struct EFI_BLOCK_IO_MEDIA {
    uint32_t MediaId;
    bool RemovableMedia;
    bool MediaPresent;
    bool LogicalPartition;
    bool ReadOnly;
    bool WriteCaching;
    uint32_t BlockSize;
    uint32_t IoAlign;
    uint64_t LastBlock;
};
static_assert(offsetof(EFI_BLOCK_IO_MEDIA, LastBlock) == 24);

struct EFI_BLOCK_IO_PROTOCOL {
    static constexpr EFI_GUID kGuid = "964E5B21-6459-11D2-8E39-00A0C969723B"_guid;

    uint64_t Revision;
    EFI_BLOCK_IO_MEDIA* Media;
    EFI_STATUS (*Reset)(EFI_BLOCK_IO_PROTOCOL* self, bool extendedVerification);
    EFI_STATUS (*ReadBlocks)(EFI_BLOCK_IO_PROTOCOL* self, uint32_t mediaId, uint64_t block, size_t size, void* buffer);
    EFI_STATUS(*WriteBlocks)
    (EFI_BLOCK_IO_PROTOCOL* self, uint32_t mediaId, uint64_t block, size_t size, const void* buffer);
    EFI_STATUS (*FlushBlocks)(EFI_BLOCK_IO_PROTOCOL* self);
};
