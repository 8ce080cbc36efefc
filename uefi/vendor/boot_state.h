// What the boot manager may ask of the engine between its entry and the boot flow.
#pragma once

#include "uefi/types.h"

struct BootStateProtocol {
    static constexpr EFI_GUID kGuid = "42544F90-B0C2-42F2-884D-2769AE6599C5"_guid;

    // Polls the hot keys; EFI_NOT_READY when nothing has been requested.
    EFI_STATUS (*QueryPostRequest)(uint8_t* setupRequested, uint32_t* bootFlow);
    EFI_STATUS (*StopPostHotKeyTimer)();
    void (*FreezeSecurityDrives)();
};
