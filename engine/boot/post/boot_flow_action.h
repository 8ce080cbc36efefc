// What each boot-flow request means: a page to open, a routine to run, and what to try when nothing boots.
#pragma once

#include "uefi/types.h"

using BootFlowHandler = EFI_STATUS (*)();

// The page that a boot-flow request asked for; the front end shows it even if it is hidden.
extern uint32_t gSetupStartPage;

// Carries out the request in BootFlow or TPMBootFlow. EFI_UNSUPPORTED: stay in setup. EFI_NOT_STARTED: skip the wait.
EFI_STATUS RunBootFlowAction();

// For when no option boots. EFI_NOT_STARTED: keep trying.
EFI_STATUS RunBootFlowFallback();

// Sets what the request of a registered key runs.
void SetRegisteredKeyHandler(BootFlowHandler handler);
