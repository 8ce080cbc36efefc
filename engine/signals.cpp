#include "engine/signals.h"

#include "uefi/base/protocols.h"

void SignalEngineEvent(const EFI_GUID& guid) {
    if (const EFI_HANDLE handle = InstallOnNewHandle(guid, nullptr))
        gBS->UninstallProtocolInterface(handle, &guid, nullptr);
}
