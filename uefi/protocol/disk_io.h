// The Disk I/O protocol: a disk addressed by byte.
#pragma once

#include "uefi/types.h"

struct EFI_DISK_IO_PROTOCOL {
    static constexpr EFI_GUID kGuid = "CE345171-BA0B-11D2-8E4F-00A0C969723B"_guid;

    uint64_t Revision;
    EFI_STATUS (*ReadDisk)(EFI_DISK_IO_PROTOCOL* self, uint32_t mediaId, uint64_t offset, size_t size, void* buffer);
    EFI_STATUS(*WriteDisk)
    (EFI_DISK_IO_PROTOCOL* self, uint32_t mediaId, uint64_t offset, size_t size, const void* buffer);
};
