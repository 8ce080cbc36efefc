// The reference board: what a mainboard's other firmware gives the setup driver, over stock UEFI.
#pragma once

#include "uefi/system_table.h"

namespace board {

/// Connects the devices and installs every service that the driver expects to find.
void PrepareBoard();

/// Starts the driver from the flash disk and brings up its POST screen. A failure is shown on the console.
EFI_STATUS StartSetupDriver();

/// Both of the above, then the driver's boot flow until something boots.
EFI_STATUS Main(EFI_HANDLE image, EFI_SYSTEM_TABLE* table);

}  // namespace board
