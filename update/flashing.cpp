#include "update/flashing.h"

#include "engine/hii_strings.h"
#include "frontend/dialogs/message_box.h"
#include "frontend/dialogs/modal.h"
#include "frontend/session/pointer.h"
#include "uefi/base/event.h"
#include "uefi/base/format.h"
#include "uefi/base/protocols.h"
#include "uefi/base/variable.h"
#include "uefi/build_settings.h"
#include "uefi/hardware.h"
#include "uefi/protocol/console_control.h"
#include "uefi/protocol/simple_text_input.h"
#include "uefi/vendor/post_services.h"
#include "update/image/capsule.h"
#include "update/image/volume_search.h"
#include "update/pages/file_page.h"

namespace {

constexpr size_t kSettleTimeMs = 500;
constexpr uint64_t kResetDelayMs = 5000;
constexpr uint16_t kPostCodePort = 0x80;
constexpr uint8_t kPostCodeResetFailed = 0x55;
constexpr VariableId kFlashUnderWay{kFlashUnderWayName, kEnterUpdaterGuid};

struct {
    const volatile uint32_t* counter;
    uint32_t total;
} gProgress;

void UninstallFlashDriver() {
    auto* flash = Locate<VEXA_FLASH_PROTOCOL>();
    if (!flash) return;
    for (EFI_HANDLE handle : HandlesWith<VEXA_FLASH_PROTOCOL>()) Uninstall(handle, *flash);
}

/// The flash driver, when there is one and it accepts the image.
VEXA_FLASH_PROTOCOL* BriskFlash_ProbeImage(ByteView image) {
    auto* flash = Locate<VEXA_FLASH_PROTOCOL>();
    if (!flash || !IsSafeForFlashDriver(image)) return nullptr;
    *flash->DataBlock->OptionWord = VEXA_FLASH_PROTOCOL::kUpdateOptions;
    constexpr auto kIgnoreProgress = [] {};
    return flash->Check(image.data(), kIgnoreProgress, VEXA_FLASH_PROTOCOL::kUpdateMode) == 0 ? flash : nullptr;
}

void LockKeyboard(bool extendedVerification) {
    if (auto* console = Locate<EFI_CONSOLE_CONTROL_PROTOCOL>()) {
        console->LockStdIn(console, gBuildSettings.consoleLockPassword);
    }
    if (gST->ConIn) gST->ConIn->Reset(gST->ConIn, extendedVerification);
}

void BriskFlash_ProgressCallback() {
    const uint32_t done = gProgress.total - *gProgress.counter;
    if (done <= gProgress.total) BriskFlash_ShowProgress(done, gProgress.total);
}

/// Returns the reason of a failure.
std::optional<std::u16string> BriskFlash_FlashImage(ByteView image) {
    auto* flash = Locate<VEXA_FLASH_PROTOCOL>();
    if (!flash) return EngineText(Str::NoFlashDriver);
    FLASH_DATA_BLOCK& data = *flash->DataBlock;
    LockKeyboard(false);
    BriskFlash_ShowProcessing();

    gProgress = {data.ProgressCounter, *data.ProgressCounter};
    *data.OptionWord = VEXA_FLASH_PROTOCOL::kUpdateOptions;
    // Should the flash be cut off, the next start is to say so. The user asked for this flash, so a store too full for
    // the mark does not stop it.
    WriteFirmwareOnlyVariableAs<uint8_t>(kFlashUnderWay, 1, kFirmwareVariable);
    const uint32_t result = flash->Flash(image.data(), BriskFlash_ProgressCallback, VEXA_FLASH_PROTOCOL::kUpdateMode);
    // Clicks made while the flash ran must not answer the box that follows it.
    DropPointerInput();
    // A flash that failed may have written some blocks, so the mark stays until one succeeds.
    if (result != 0) {
        BriskFlash_EndProcessing();
        return Format(u"%.255a", +data.ErrorText);
    }
    DeleteVariable(kFlashUnderWay);
    StallMilliseconds(kSettleTimeMs);
    return std::nullopt;
}

void BriskFlash_ResetCallback(EFI_EVENT, void*) { gRT->ResetSystem(EfiResetCold, EFI_SUCCESS, 0, nullptr); }

[[noreturn]] void AnnounceAndReset() {
    const Event timer = Event::Timer(BriskFlash_ResetCallback, nullptr, TPL_NOTIFY);
    timer.StartOnce(kResetDelayMs);
    LockKeyboard(true);
    ShowMessageByIds(Str::UpdaterNoTitle, Str::UpdateSucceeded, MessageBoxType::Ok);
    BriskFlash_ResetCallback(nullptr, nullptr);
    for (;;) hw::WritePort8(kPostCodePort, kPostCodeResetFailed);
}

bool ConfirmUpdate(const ImageInfo& info, ImageOrigin origin) {
    std::u16string text = Format(EngineText(Str::ImageInformation), info.model, info.version, info.date);
    if (origin == ImageOrigin::Download) text = Format(u"%s\n%s", EngineText(Str::DownloadSucceeded), text);
    return ShowMessageById(Str::ReallyUpdate, text, MessageBoxType::YesNo);
}

}  // namespace

EFI_STATUS BriskFlash_LoadFlashDriver(ByteView image, ImageOrigin origin) {
    if (!IsImageTrusted(image, origin)) return HoldsFirmwareVolume(image) ? EFI_SECURITY_VIOLATION : EFI_NOT_FOUND;
    if (const auto capsule = ReadCapsuleHeader(image)) image = image.subspan(capsule->ImageOffset);

    VolumeSearch search;
    ByteView driver;
    EFI_STATUS status = search.Ffs_FindSection(image, kFlashDriverFile, EFI_SECTION_PE32, driver);
    if (EFI_ERROR(status)) return status;

    UninstallFlashDriver();
    EFI_HANDLE handle = nullptr;
    status = gBS->LoadImage(false, gImageHandle, nullptr, driver.data(), driver.size(), &handle);
    if (!EFI_ERROR(status)) return gBS->StartImage(handle, nullptr, nullptr);
    if (status == EFI_SECURITY_VIOLATION && handle) gBS->UnloadImage(handle);
    return status;
}

void BriskFlash_OfferImage(ByteView image, ImageOrigin origin, std::u16string_view folder) {
    const EFI_STATUS status = BriskFlash_LoadFlashDriver(image, origin);
    const VEXA_FLASH_PROTOCOL* flash = EFI_ERROR(status) ? nullptr : BriskFlash_ProbeImage(image);
    if (!flash) {
        const bool isFirmware = !EFI_ERROR(status) || status == EFI_SECURITY_VIOLATION;
        ShowMessageByIds(Str::UpdaterName, isFirmware ? Str::NotAProperImage : Str::NotAnImage, MessageBoxType::Ok);
        return;
    }

    const FLASH_DATA_BLOCK& data = *flash->DataBlock;
    const ImageInfo info{Format(u"%.40a", +data.ModelText), Format(u"%.8a%.8a", +data.VersionPart1, +data.VersionPart2),
                         Format(u"%.16a", +data.DateText)};
    BriskFlash_ShowNewInfo(info);
    if (!ConfirmUpdate(info, origin)) return;

    if (!folder.empty()) BriskFlash_ShowPath(Format(u"%s%s-VEXA-%s.CAP", folder, info.model, info.version));
    const auto failure = BriskFlash_FlashImage(image);
    if (!failure) AnnounceAndReset();
    ShowMessageById(Str::FlashFailed, *failure, MessageBoxType::Ok);
}

void BriskFlash_CapsuleUpdate() {
    const auto capsule = BriskFlash_FindCapsule();
    const bool accepted = capsule && !EFI_ERROR(BriskFlash_LoadFlashDriver(*capsule, ImageOrigin::Local)) &&
                          BriskFlash_ProbeImage(*capsule);
    if (accepted && !BriskFlash_FlashImage(*capsule)) AnnounceAndReset();
    ShowMessageByIds(Str::UpdaterNoTitle, Str::UpdateFailed, MessageBoxType::Ok);
}
