// The EDID Active protocol: the description of the monitor in use.
#pragma once

#include "uefi/types.h"

struct EFI_EDID_ACTIVE_PROTOCOL {
    static constexpr EFI_GUID kGuid = "BD8C1056-9F36-44EC-92A8-A6337F817986"_guid;

    uint32_t SizeOfEdid;
    uint8_t* Edid;
};
