// The engine's own two presentations of the boot-now list. Both leave the answer in gBootNowChoice.
#pragma once

#include "uefi/types.h"

// A small box drawn on the text screen.
void RunTextBootNowMenu();

// The selection menu of the POST services, with an extra item that enters setup.
EFI_STATUS RunBootNowPopup();
