// The save: writes every setup variable, the boot orders among them, to storage.
#pragma once

#include "uefi/base/variable.h"

// Announces the save, writes all variables and runs the after-save hook. A failed write does not stop the others;
// the first error is the result.
EFI_STATUS StoreSetupChanges();

// The same, unless a form forbids submitting its values: then its message is shown and the result is EFI_ABORTED.
EFI_STATUS CommitSetupChanges();

// After a failed save: the form set of the one driver that refused its settings, when nothing else failed.
EFI_HII_HANDLE RefusedFormSet();

// Writes the variable or, for an empty value, sees to it that there is none.
EFI_STATUS ReplaceVariable(const VariableId& id, uint32_t attributes, ByteView value);

// The result of writes that all go ahead whatever became of the others.
struct FirstError {
    EFI_STATUS status = EFI_SUCCESS;

    void Note(EFI_STATUS next) {
        if (!EFI_ERROR(status)) status = next;
    }
};
