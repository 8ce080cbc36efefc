// The entry point of the setup driver.
#pragma once

#include "uefi/system_table.h"

EFI_STATUS DriverMain(EFI_HANDLE image, EFI_SYSTEM_TABLE* systemTable);
