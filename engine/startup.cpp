#include "engine/startup.h"

#include "engine/boot/platform/post_hooks.h"
#include "engine/boot/post/post_screen.h"
#include "engine/boot/security/passwords.h"
#include "engine/boot_flow.h"
#include "engine/forms/browser.h"
#include "engine/forms/callbacks.h"
#include "engine/forms/form_sets.h"
#include "engine/forms/parse/blob.h"
#include "engine/forms/parse/tables.h"
#include "engine/hii_strings.h"
#include "engine/hooks.h"
#include "engine/post_services.h"
#include "engine/text/browser/services.h"
#include "engine/text/screen.h"
#include "uefi/base/protocols.h"
#include "uefi/protocol/hii_database.h"
#include "uefi/protocol/simple_text_output.h"

namespace {

EFI_HANDLE gEngineHandle = nullptr;

// Without its strings the engine still boots the machine.
void PublishStrings(EFI_HANDLE image) {
    const auto* packages = ProtocolOn<EFI_HII_PACKAGE_LIST_PROTOCOL>(image);
    if (packages) gHii.database->NewPackageList(gHii.database, packages, nullptr, &gEngineHiiHandle);
}

EFI_STATUS LoadEngineData(EFI_HANDLE image) {
    if (const EFI_STATUS status = AllocateTextScreens(); EFI_ERROR(status)) return status;
    if (const EFI_STATUS status = LoadSetupDataBlob(image); EFI_ERROR(status)) return status;
    gSetupData.titleToken = static_cast<uint16_t>(Str::TitleLine);
    gSetupData.versionToken = static_cast<uint16_t>(Str::VersionLine);
    ProtectEngineVariable();
    LoadVariableCache();
    return EFI_SUCCESS;
}

void InstallInterfaces() {
    if (EFI_ERROR(Install(gEngineHandle, gPostServices))) return;
    UninstallOtherFormBrowser();
    Install(gEngineHandle, gFormBrowser);
    Install(gEngineHandle, gLogoStatus);
}

// The image is unloaded after a failed start, so nothing may still point into it.
void Withdraw() {
    if (gEngineHandle) {
        Uninstall(gEngineHandle, gLogoStatus);
        Uninstall(gEngineHandle, gFormBrowser);
        Uninstall(gEngineHandle, gPostServices);
    }
    UninstallBootStateProtocol();
    ShutdownEngine();
    FreeTextScreens();
    if (gEngineHiiHandle) gHii.database->RemovePackageList(gHii.database, std::exchange(gEngineHiiHandle, nullptr));
    ForgetOwnStrings();
}

}  // namespace

EFI_STATUS InitializeSetupEngine(EFI_HANDLE image, EFI_SYSTEM_TABLE* systemTable) {
    gImageHandle = image;
    UseSystemTable(systemTable);
    if (const EFI_STATUS status = LocateHiiServices(); EFI_ERROR(status)) return status;
    PublishStrings(image);

    EFI_STATUS status = LoadEngineData(image);
    if (!EFI_ERROR(status)) {
        InvokeHook(HookId::EngineEntry);
        gPostStatus = PostStatus::Started;
        InstallInterfaces();
        status = RegisterConsoleNotifications();
    }
    if (EFI_ERROR(status)) Withdraw();
    return status;
}

void ShutdownEngine() {
    constexpr size_t kDeepestOwningFlow = 2;
    ShutDownPageBrowser(gBootFlowNesting > kDeepestOwningFlow);
    CloseRefreshEvents();
    CallAllDriverCallbacks(DriverAction::FormClose);
    gVariableCache.clear();
    FreeMergedTables();
    FreeGlyphWidthCache();
    if (auto* console = gST->ConOut) {
        console->Reset(console, false);
        console->ClearScreen(console);
        console->EnableCursor(console, false);
    }
}
