// The run from the end of POST to an operating system, and the state that it shares with the hot keys and setup.
#pragma once

#include "uefi/vendor/post_services.h"
#include "uefi/vendor/setup_extension.h"

extern PostStatus gPostStatus;

// Timer notifications set these two while the wait loop polls them.
extern volatile BootFlowRequest gBootFlowRequest;
extern volatile bool gEnterSetupRequest;

extern size_t gBootFlowNesting;
extern BootFlowFlags gBootFlowFlags;
// Non-zero once a boot-flow action has ruled out booting: setup is entered again each time it ends.
inline uint8_t& gStayInSetup = gBootFlowFlags.stayInSetup;
extern bool gPostTextEnabled;
extern bool gSetupActive;

EFI_STATUS RunBootFlow();

// The BootFlow variable; Normal when it is missing.
BootFlowRequest ReadStoredBootFlow();

// Leaves one level of RunBootFlow with no request pending.
EFI_STATUS RestoreBootFlowState();

// The action of the boot-menu key: asks for setup to open on the boot-now menu, where the passwords allow it.
EFI_STATUS OnBootMenuHotKey();

// Shows the POST screen and starts the key polling, unless the arrival of the consoles has done so.
void BringUpPostScreen();

// Drops to application level, whatever the caller's task priority was.
void LowerTaskPriority();
