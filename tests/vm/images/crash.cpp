// Crashes, so that the harness can show that it notices and says where.
#include "uefi/system_table.h"

[[gnu::noinline]] void FailOnPurpose() { __builtin_trap(); }

EFI_STATUS TestImageMain(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
    FailOnPurpose();
    return EFI_SUCCESS;
}
