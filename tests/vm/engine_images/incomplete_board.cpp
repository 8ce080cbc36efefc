// The board without its sensors, its fan controller and the fans' curves.
#include "board/form_ids.h"
#include "board/main.h"
#include "uefi/vendor/board_information.h"
#include "uefi/vendor/fan_control.h"
#include "uefi/vendor/post_services.h"

EFI_STATUS TestImageMain(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
    board::PrepareBoard();
    // These go after the board is prepared and before the driver starts, so the driver starts
    // without them. Uninstalling needs the very interface pointer that is installed on the handle,
    // which is why each one is located first.
    for (const EFI_GUID& guid : {HardwareMonitorProtocol::kGuid, CpuNameProtocol::kGuid, MemoryProfileProtocol::kGuid,
                                 SystemInfoProviderProtocol::kGuid, FanControlProtocol::kGuid}) {
        gBS->UninstallProtocolInterface(HandlesWith(guid).front(), &guid, Locate<void>(guid));
    }
    DeleteVariable(board::form::VentoConfig::kVariable.Id());
    const EFI_STATUS status = board::StartSetupDriver();
    return EFI_ERROR(status) ? status : Locate<PostServicesProtocol>()->RunBootFlow();
}
