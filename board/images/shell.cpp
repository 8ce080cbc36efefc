// The board's built-in shell: it stands under the file name that the driver knows, and starts the stock firmware's.
#include "uefi/base/device_path.h"
#include "uefi/base/protocols.h"
#include "uefi/protocol/firmware_volume2.h"

namespace board {

EFI_STATUS ShellMain(EFI_HANDLE image, EFI_SYSTEM_TABLE*) {
    constexpr FirmwareFileNode kStockShell{"7C04A583-9E3E-4F1C-AD65-E05268D0B4D1"_guid};
    for (EFI_HANDLE volume : HandlesWith<EFI_FIRMWARE_VOLUME2_PROTOCOL>()) {
        const DevicePath path = DevicePath::Of(volume).AppendNode(kStockShell);
        EFI_HANDLE shell = nullptr;
        if (!EFI_ERROR(gBS->LoadImage(false, image, path.Get(), nullptr, 0, &shell))) {
            return gBS->StartImage(shell, nullptr, nullptr);
        }
    }
    return EFI_NOT_FOUND;
}

}  // namespace board
