#include "board/main.h"

#include "board/boot/board_variant.h"
#include "board/boot/drive_locks.h"
#include "board/flash/flash_disk.h"
#include "board/flash/flash_driver.h"
#include "board/flash/torn_files.h"
#include "board/forms_driver.h"
#include "board/platform/boot_manager.h"
#include "board/platform/console.h"
#include "board/platform/debug_log.h"
#include "board/platform/keyboard.h"
#include "board/platform/picture_service.h"
#include "board/platform/pointer.h"
#include "board/platform/pppoe_encapsulation.h"
#include "board/platform/variable_overlay.h"
#include "board/sensors/sensors.h"
#include "board/tools/profiles.h"
#include "board/tools/screen_keyboard.h"
#include "uefi/base/format.h"
#include "uefi/base/protocols.h"
#include "uefi/base/variable.h"
#include "uefi/build_settings.h"
#include "uefi/dxe_services.h"
#include "uefi/protocol/simple_text_input.h"
#include "uefi/vendor/post_services.h"

namespace board {
namespace {

// clang-format off
constexpr void (*kPreparations[])() = {
    InstallDebugLog,
    ConnectAllControllers,
    InstallVariableOverlay,
    HideOwnVolume,
    RefreshBootOptions,
    InstallKeyCodeInput,
    InstallPointer,
    InstallPictureService,
    InstallForms,
    InstallSensors,
    InstallBoardVariant,
    InstallDriveLocks,
    InstallProfiles,
    InstallScreenKeyboard,
    InstallPppoeEncapsulation,
    PublishBoardModel,
    InstallConsoleFont,
    SelectSetupTextMode,
};
// clang-format on

EFI_STATUS Refuse(EFI_STATUS status, const char* reason) {
    ShowOnConsole(Format("Brisk Setup cannot start: %a (%r).", reason, status));
    return status;
}

// A flash that was cut off left some files torn: setup starts without them, says that the update did not finish and
// opens the updater, as after a cut that the updater saw begin.
void MarkUpdateUnfinished() {
    constexpr VariableId kUnderWay{kFlashUnderWayName, kEnterUpdaterGuid};
    const EFI_STATUS status = WriteFirmwareOnlyVariableAs<uint8_t>(kUnderWay, 1, kFirmwareVariable);
    if (EFI_ERROR(status)) Log(Format("board: the unfinished update could not be marked (%r)", status));
}

void WaitForKey() {
    size_t index = 0;
    gBS->WaitForEvent(1, &gST->ConIn->WaitForKey, &index);
}

}  // namespace

void PrepareBoard() {
    gBS->SetWatchdogTimer(0, 0, 0, nullptr);
    for (const auto prepare : kPreparations) prepare();
}

EFI_STATUS StartSetupDriver() {
    // The platform reads the volume in place for as long as it runs.
    static Bytes volume;
    if (const char* fault = ReadFlashVolume(volume)) return Refuse(EFI_VOLUME_CORRUPTED, fault);
    switch (SetAsideTornFiles(volume)) {
        case VolumeCondition::DriverTorn:
            return Refuse(EFI_VOLUME_CORRUPTED, "the last firmware update did not finish, and left its driver torn");
        case VolumeCondition::DataTorn: MarkUpdateUnfinished(); break;
        case VolumeCondition::Whole: break;
    }

    auto* dxe = static_cast<EFI_DXE_SERVICES*>(FindConfigurationTable(EFI_DXE_SERVICES::kGuid));
    EFI_HANDLE handle = nullptr;
    const EFI_STATUS status = dxe ? dxe->ProcessFirmwareVolume(volume.data(), volume.size(), &handle) : EFI_UNSUPPORTED;
    if (EFI_ERROR(status)) return Refuse(status, "the platform refuses the firmware volume");
    dxe->Dispatch();
    if (!Locate<PostServicesProtocol>()) return Refuse(EFI_LOAD_ERROR, "the firmware volume has no working driver");

    // Last, because its arrival starts the POST screen with its password prompts.
    InstallConsoleControl();
    return EFI_SUCCESS;
}

EFI_STATUS Main(EFI_HANDLE, EFI_SYSTEM_TABLE* table) {
    UseSystemTable(table);
    PrepareBoard();
    Log(Format("board: %a is starting", gBuildSettings.boardModel));
    if (EFI_ERROR(StartSetupDriver())) {
        // Returning is not an option: the services installed above live in this image.
        ShowOnConsole("Restore the flash disk, then press a key to restart.");
        WaitForKey();
        gRT->ResetSystem(EfiResetCold, EFI_VOLUME_CORRUPTED, 0, nullptr);
        return EFI_VOLUME_CORRUPTED;
    }
    for (;;) Log(Format("board: the boot flow returned %r", Locate<PostServicesProtocol>()->RunBootFlow()));
}

}  // namespace board
