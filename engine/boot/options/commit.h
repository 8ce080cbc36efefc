// The save: writes every setup variable, the boot orders among them, to storage.
#pragma once

#include "uefi/types.h"

// Announces the save, writes all variables and runs the after-save hook. A failed write does not stop the others;
// the first error is the result.
EFI_STATUS StoreSetupChanges();

// The same, unless a form forbids submitting its values: then its message is shown and the result is EFI_ABORTED.
EFI_STATUS CommitSetupChanges();
