// The ways into the firmware updater, which defines these functions.
#pragma once

#include "uefi/types.h"

// Opens the updater in place of the setup pages, or over them. The session's main loop then runs it.
EFI_STATUS BriskFlash_Entry();

// The setup pages' link to the updater.
void BriskFlash_ExitAction();

// Opens the updater when setup asked for it at the last start, or when a flash was cut off; the latter is told once in
// each start.
void BriskFlash_EntryAtStart();
