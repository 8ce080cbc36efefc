// The Load File protocol: boot images from devices without a file system.
#pragma once

#include "uefi/protocol/device_path.h"
#include "uefi/types.h"

struct EFI_LOAD_FILE_PROTOCOL {
    static constexpr EFI_GUID kGuid = "56EC3091-954C-11D2-8E3F-00A0C969723B"_guid;

    EFI_STATUS(*LoadFile)
    (EFI_LOAD_FILE_PROTOCOL* self, const EFI_DEVICE_PATH_PROTOCOL* path, bool bootPolicy, size_t* size, void* buffer);
};
