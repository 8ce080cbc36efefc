// The DXE services table, found among the configuration tables: firmware volumes and driver dispatch.
#pragma once

#include "uefi/system_table.h"
#include "uefi/types.h"

struct EFI_DXE_SERVICES {
    static constexpr EFI_GUID kGuid = "05AD34BA-6F02-4214-952E-4DA0398E2BB9"_guid;

    EFI_TABLE_HEADER Hdr;
    void* MemorySpaceServices[7];
    void* IoSpaceServices[6];
    EFI_STATUS (*Dispatch)();
    void* Schedule;
    void* Trust;
    EFI_STATUS (*ProcessFirmwareVolume)(const void* volume, size_t size, EFI_HANDLE* handle);
};
static_assert(offsetof(EFI_DXE_SERVICES, ProcessFirmwareVolume) == 152);
