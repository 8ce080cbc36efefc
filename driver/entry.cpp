#include "driver/main.h"
#include "engine/startup.h"

// The image's runtime calls this once the global constructors have run.
EFI_STATUS DriverMain(EFI_HANDLE image, EFI_SYSTEM_TABLE* systemTable) {
    return InitializeSetupEngine(image, systemTable);
}
