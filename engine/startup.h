// Bringing the engine up at the driver's entry, and tearing its data down after a setup visit.
#pragma once

#include "uefi/system_table.h"

EFI_STATUS InitializeSetupEngine(EFI_HANDLE image, EFI_SYSTEM_TABLE* systemTable);

// Closes the forms and frees the merged tables and the current values; the next user builds them again.
void ShutdownEngine();
