#include "engine/boot/options/launch.h"

#include <algorithm>

#include "engine/boot/options/bbs_table.h"
#include "engine/boot/options/boot_image.h"
#include "engine/boot/post/bgrt.h"
#include "engine/boot/post/logo.h"
#include "engine/boot/post/post_screen.h"
#include "engine/boot/security/drive_security.h"
#include "engine/boot/security/passwords.h"
#include "engine/boot_flow.h"
#include "engine/driver_health.h"
#include "engine/hii_strings.h"
#include "engine/hooks.h"
#include "engine/lowered_tpl.h"
#include "engine/post_services.h"
#include "engine/signals.h"
#include "engine/text/screen.h"
#include "uefi/base/event.h"
#include "uefi/base/protocols.h"
#include "uefi/base/report.h"
#include "uefi/protocol/block_io.h"
#include "uefi/protocol/console_control.h"
#include "uefi/protocol/firmware_volume2.h"
#include "uefi/protocol/loaded_image.h"
#include "uefi/protocol/simple_file_system.h"
#include "uefi/vendor/boot_services.h"

EFI_HANDLE gStartedImageHandle = nullptr;

namespace {

constexpr uint32_t kReadyToBootCode = 0x03051001;
constexpr uint32_t kBootOptionLoadErrorCode = 0x03051002;
constexpr uint32_t kBootOptionFailedCode = 0x03051003;

constexpr EFI_GUID kShellProtocols[] = {"47C7B223-C42A-11D2-8E57-00A0C969723B"_guid,
                                        "6302D008-7F9B-4F30-87AC-60C9FEF5DA4E"_guid};
constexpr size_t kShellTextMode = 3;
constexpr uint32_t kSecurityBoxColours = 5;

std::vector<Event> gShellWatch;

// The shell draws no screen of its own, so it would start on top of the logo.
void OnShellStarted(EFI_EVENT, void*) {
    InvalidateBgrt();
    ClearGraphicsScreen();
    gShellWatch.clear();
    if (!gST->ConOut) return;
    gST->ConOut->ClearScreen(gST->ConOut);
    gST->ConOut->EnableCursor(gST->ConOut, true);
    gST->ConOut->SetMode(gST->ConOut, kShellTextMode);
}

void AnnounceUefiBoot() {
    ForgetCachedPasswords();
    InvokeHook(HookId::BeforeUefiBoot);
    gShellWatch.clear();
    RestoreLogoResolution();
    SignalEngineEvent(kBeforeBootGuid);
    for (const EFI_GUID& protocol : kShellProtocols) gShellWatch.push_back(Event::OnInstall(protocol, OnShellStarted));
}

void AnnounceLegacyBoot() {
    ForgetCachedPasswords();
    InvokeHook(HookId::BeforeLegacyBoot);
    RemoveBgrtForLegacyBoot();
}

void ShowSecureBootViolation() {
    SelectTextMode();
    ClearTextScreen();
    ForgetConsoleContents();
    const auto ok = static_cast<uint16_t>(Str::Ok);
    uint8_t answer = 0;
    DialogKey key{};
    gPostServices.ShowMessageWithOptions(EngineText(Str::SecureBootViolation).c_str(),
                                         EngineText(Str::SecureBootViolationText).c_str(), nullptr, kSecurityBoxColours,
                                         MessageBoxType::Options, &ok, 1, nullptr, 0, &answer, &key);
}

void ShowBootRefusedMessage(EFI_STATUS status) {
    if (status != EFI_SECURITY_VIOLATION && status != EFI_ACCESS_DENIED) return;
    // Only during setup does a box put back the screen behind it.
    const PostStatus postStatus = std::exchange(gPostStatus, PostStatus::InSetup);
    ShowSecureBootViolation();
    InvalidateBgrt();
    gPostStatus = postStatus;
}

EFI_STATUS LaunchFastBoot(bool legacy) {
    legacy ? AnnounceLegacyBoot() : AnnounceUefiBoot();
    const auto* service = Locate<FastBootProtocol>();
    const EFI_STATUS status = service ? service->Launch() : EFI_UNSUPPORTED;
    SignalEngineEvent(kAfterBootGuid);
    return status;
}

bool IsConsoleInGraphicsMode() {
    auto mode = EfiConsoleControlScreenText;
    if (gConsoleControl) gConsoleControl->GetMode(gConsoleControl, &mode, nullptr, nullptr);
    return mode != EfiConsoleControlScreenText;
}

EFI_STATUS LaunchLegacyOption(const DevicePath& path) {
    if (IsConsoleInGraphicsMode()) {
        SwitchConsoleToText();
        InvalidateBgrt();
    }
    AnnounceLegacyBoot();
    auto* bios = LocateLegacyBios();
    const EFI_STATUS status = bios ? bios->LegacyBoot(bios, path.Get(), 0, nullptr) : EFI_NOT_FOUND;
    if (status == EFI_SECURITY_VIOLATION) ShowSecureBootViolation();
    InvokeHook(HookId::AfterLegacyBoot);
    return status;
}

bool TryLoad(BootImage& image, const DevicePath& path) {
    image = BootImage{path};
    ShowBootRefusedMessage(image.LoadStatus());
    return image.IsLoaded();
}

EFI_HANDLE FindBootVolume(const DevicePath& path) {
    if (const EFI_HANDLE usb = FindUsbDeviceFileSystem(path)) return usb;
    const auto volume = path.LocateDevice(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid);
    return volume && volume->remaining.Empty() ? volume->handle : nullptr;
}

// A drive notices that its medium has changed only when it is read.
void TouchMedium(EFI_HANDLE volume) {
    auto* blocks = ProtocolOn<EFI_BLOCK_IO_PROTOCOL>(volume);
    if (!blocks) return;
    const size_t size = blocks->Media->BlockSize;
    if (const auto block = Pool<uint8_t>::Allocate(size))
        blocks->ReadBlocks(blocks, blocks->Media->MediaId, 0, size, block.Get());
}

EFI_STATUS LoadBootImage(BootImage& image, const DevicePath& path) {
    if (TryLoad(image, path)) return EFI_SUCCESS;
    if (!EFI_ERROR(CheckBootDeviceHealth(path)) && TryLoad(image, path)) return EFI_SUCCESS;

    const EFI_HANDLE volume = FindBootVolume(path);
    if (!volume) return EFI_NOT_FOUND;
    const DevicePath defaultFile = DevicePath::Of(volume).AppendFile(kRemovableMediaFile);
    TouchMedium(volume);
    TryLoad(image, defaultFile);
    return image.LoadStatus();
}

EFI_STATUS StartBootImage(BootImage& image, ByteView optionalData) {
    if (gST->ConOut) gST->ConOut->EnableCursor(gST->ConOut, false);
    // The image may change its options, and may enter setup and delete the record that they came from.
    Bytes loadOptions = ToBytes(optionalData);
    if (auto* loaded = ProtocolOn<EFI_LOADED_IMAGE_PROTOCOL>(image.Handle())) {
        loaded->LoadOptions = loadOptions.empty() ? nullptr : loadOptions.data();
        loaded->LoadOptionsSize = static_cast<uint32_t>(loadOptions.size());
    }
    gStartedImageHandle = image.Handle();

    AnnounceUefiBoot();
    const EFI_STATUS status = image.Start();
    gShellWatch.clear();
    InvokeHook(HookId::AfterUefiBoot);
    SignalEngineEvent(kAfterBootGuid);
    ClearGraphicsScreen();
    return status;
}

EFI_STATUS LaunchUefiOption(const DevicePath& path, ByteView optionalData, ReportFailure report) {
    BootImage image;
    EFI_STATUS status = LoadBootImage(image, ExpandHardDrivePath(path).value_or(path));
    if (status != EFI_SUCCESS) {
        if (report == ReportFailure::Yes) ReportErrorCode(kBootOptionLoadErrorCode);
        return status;
    }

    status = StartBootImage(image, optionalData);
    if (!EFI_ERROR(status)) {
        InvalidateBgrt();
        return status;
    }
    if (report == ReportFailure::Yes) ReportErrorCode(kBootOptionFailedCode);
    InitTextScreen();
    ClearConsole(kHighlightAttribute);
    ForgetConsoleContents();
    MarkAllRowsDirty();
    return status;
}

EFI_STATUS LaunchAsCurrentOption(const BootOptionRecord& option, const EFI_GUID* marker = nullptr) {
    WriteVariableAs(kBootCurrentVariable, kVolatileVariable, option.number);
    const EFI_HANDLE markerHandle = marker ? InstallOnNewHandle(*marker, nullptr) : nullptr;
    const EFI_STATUS status = LaunchBootOption(DevicePath{option.devicePath}, option.optionalData, ReportFailure::Yes);
    if (markerHandle) gBS->UninstallProtocolInterface(markerHandle, marker, nullptr);
    DeleteVariable(kBootCurrentVariable);
    return status;
}

// A launch can add and remove handles, so they are listed anew each time.
EFI_STATUS LaunchOnEach(const EFI_GUID& protocol, const DevicePath& tail, EFI_STATUS statusWithoutHandles) {
    EFI_STATUS status = statusWithoutHandles;
    for (std::vector<EFI_HANDLE> tried; EFI_ERROR(status);) {
        std::vector<EFI_HANDLE> handles = HandlesWith(protocol);
        std::erase_if(handles, [&](EFI_HANDLE handle) { return std::ranges::count(tried, handle) != 0; });
        if (handles.empty()) break;
        tried.push_back(handles.front());
        status = LaunchBootOption(DevicePath::Of(handles.front()).Append(tail), {}, ReportFailure::No);
    }
    return status;
}

}  // namespace

EFI_STATUS LaunchBootOption(const DevicePath& path, ByteView optionalData, ReportFailure report) {
    const PasswordsOutOfReach hidden;
    const PostStatus postStatus = std::exchange(gPostStatus, PostStatus::Booting);
    SignalEventGroup(EFI_EVENT_GROUP_READY_TO_BOOT);
    ReportProgressCode(kReadyToBootCode);
    FreezeSecurityDrives();

    const bool legacy = LeadingNode<BbsNode>(path).has_value();
    if (gBootFlowRequest == BootFlowRequest::FastBoot) return LaunchFastBoot(legacy);
    SetTextScreenSize(kWideScreenColumns, kWideScreenRows);
    if (legacy) {
        const EFI_STATUS status = LaunchLegacyOption(path);
        gPostStatus = postStatus;
        SignalEngineEvent(kAfterBootGuid);
        return status;
    }

    const LoweredTpl lowered;
    const EFI_STATUS status = LaunchUefiOption(path, optionalData, report);
    gPostStatus = postStatus;
    return status;
}

EFI_STATUS BootOptionByNumber(uint16_t number, std::span<const uint16_t> remainingOrder) {
    const BootOptionRecord* option = FindBootOption(number);
    if (!option) return EFI_NOT_FOUND;
    if (gBootFlowRequest != BootFlowRequest::FastBoot) PrepareBbsPriorities(*option, remainingOrder);
    return LaunchAsCurrentOption(*option);
}

EFI_STATUS BootBootNowEntry(size_t entry, EntryOrder order) {
    InvokeHook(HookId::BootNowLaunch);
    if (gBootOptions.empty()) return EFI_NOT_FOUND;
    const auto target = FindBootNowEntry(entry, order);
    if (!target) return EFI_OUT_OF_RESOURCES;
    const auto [option, member] = *target;
    if (option->IsLegacy() && EFI_ERROR(PrioritiseLegacyGroupMember(*option, member))) return EFI_UNSUPPORTED;
    return LaunchAsCurrentOption(*option, &kBootNowLaunchGuid);
}

EFI_STATUS BootFvFile(const EFI_GUID& file) {
    return LaunchOnEach(EFI_FIRMWARE_VOLUME2_PROTOCOL::kGuid, DevicePath{}.AppendNode(FirmwareFileNode{file}),
                        EFI_UNSUPPORTED);
}

EFI_STATUS BootFilePath(std::u16string_view path) {
    return LaunchOnEach(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid, DevicePath{}.AppendFile(path), EFI_NOT_FOUND);
}
