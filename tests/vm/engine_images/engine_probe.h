// For images that hold a copy of the engine of their own, in order to look into it on real firmware.
#pragma once

#include "board/main.h"
#include "engine/boot/options/boot_options.h"
#include "engine/boot/options/priority_lists.h"
#include "engine/forms/browser.h"
#include "engine/forms/parse/blob.h"
#include "engine/hii_strings.h"
#include "uefi/base/protocols.h"
#include "uefi/protocol/loaded_image.h"

// Starts the board and the real driver, takes that driver's setup data, and replaces it as the form browser.
inline void TakeOverFromDriver(EFI_SYSTEM_TABLE* table) {
    UseSystemTable(table);
    board::PrepareBoard();
    board::StartSetupDriver();
    LocateHiiServices();
    for (const EFI_HANDLE image : HandlesWith<EFI_LOADED_IMAGE_PROTOCOL>()) LoadSetupDataBlob(image);
    UninstallOtherFormBrowser();
    InstallOnNewHandle(gFormBrowser);
    EnumerateBootOptions();
    BuildLanguageTable();
}
