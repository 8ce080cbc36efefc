#include "update/updater.h"

#include "frontend/dialogs/message_box.h"
#include "frontend/pages/page_manager.h"
#include "frontend/tools/volumes.h"
#include "uefi/base/boot_mode.h"
#include "uefi/base/variable.h"
#include "uefi/hardware.h"
#include "update/flashing.h"
#include "update/pages/file_page.h"
#include "update/pages/method_page.h"

namespace {

PageNode* gReturnPage;
WidgetBinding* gReturnFocus;

}  // namespace

EFI_STATUS BriskFlash_Entry() {
    if (EFI_ERROR(ScanVolumes())) FreeVolumeList();
    gReturnPage = gCurrentPage;
    gReturnFocus = gCurrentFocus;
    BriskFlash_BuildFilePage();

    // Before any flash, which does not return: the next start is to open the setup pages again.
    const EFI_STATUS status =
        WriteFirmwareOnlyVariableAs<uint8_t>({kEnterUpdaterName, kEnterUpdaterGuid}, 0, kFirmwareVariable);
    const EFI_BOOT_MODE mode = GetBootMode();
    if (mode == BOOT_ON_FLASH_UPDATE) {
        BriskFlash_CapsuleUpdate();
    } else if (mode != BOOT_IN_RECOVERY_MODE) {
        BriskFlash_BuildMethodPage();
    }
    return status;
}

void BriskFlash_ExitAction() { BriskFlash_Entry(); }

void BriskFlash_EntryAtStart() {
    static bool told = false;
    const bool unfinished = !told && ReadFirmwareOnlyVariableAs<uint8_t>({kFlashUnderWayName, kEnterUpdaterGuid}) == 1;
    if (!unfinished && ReadFirmwareOnlyVariableAs<uint8_t>({kEnterUpdaterName, kEnterUpdaterGuid}) != 1) return;
    if (unfinished) {
        told = true;
        ShowMessageByIds(Str::UpdaterName, Str::UpdateUnfinished, MessageBoxType::Ok);
    }
    BriskFlash_Entry();
}

void BriskFlash_Leave() {
    if (!ShowMessageByIds(Str::UpdaterName, Str::LeaveUpdater, MessageBoxType::YesNo)) return;
    if (GetBootMode() == BOOT_IN_RECOVERY_MODE) {
        gRT->ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr);
        hw::Halt();
    }
    if (!gReturnPage) return;
    gCurrentPage = gReturnPage;
    gCurrentFocus = FindNodeByModel(gReturnFocus, gReturnPage) ? gReturnFocus : nullptr;
    ShowCurrentPageWithAdvancedFocus();
}
