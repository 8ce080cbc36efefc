// Why the machine started, as the early boot phase has noted it.
#pragma once

#include "uefi/hob.h"
#include "uefi/system_table.h"

inline EFI_BOOT_MODE GetBootMode() {
    const auto* first = static_cast<const EFI_HOB_HANDOFF_INFO_TABLE*>(FindConfigurationTable(EFI_HOB_LIST_GUID));
    return first && first->Header.HobType == EFI_HOB_TYPE_HANDOFF ? first->BootMode : BOOT_WITH_FULL_CONFIGURATION;
}
