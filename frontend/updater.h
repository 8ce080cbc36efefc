// The ways into the firmware updater, which defines these functions.
#pragma once

#include "uefi/types.h"

// Opens the updater in place of the setup pages, or over them. The session's main loop then runs it.
EFI_STATUS BriskFlash_Entry();

// The setup pages' link to the updater.
void BriskFlash_ExitAction();
