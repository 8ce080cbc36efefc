#include "engine/boot/security/drive_security.h"

#include <algorithm>

#include "engine/boot/post/post_screen.h"
#include "engine/boot/security/password_box.h"
#include "engine/boot/security/security_drives.h"
#include "engine/forms/records.h"
#include "engine/hii_strings.h"
#include "engine/signals.h"
#include "engine/text/browser/services.h"
#include "engine/text/drawing.h"
#include "engine/values/firmware_values.h"
#include "engine/values/variables.h"
#include "uefi/base/event.h"
#include "uefi/base/protocols.h"
#include "uefi/base/report.h"
#include "uefi/base/variable.h"

namespace {

constexpr VariableId kStateVariable{DriveSecurityState::kName, DriveSecurityState::kGuid};
constexpr size_t kTries = 3;
constexpr uint32_t kDriveStaysLockedCode = 0x03051004;

Event gArrivalEvent;
void* gArrivalRegistration = nullptr;
bool gFirstArrival = false;
bool gDrivesFrozen = false;
size_t gSelectedSecurityDrive = 0;

void PublishDriveCount(size_t count) {
    DriveSecurityState state{};
    state.driveCount = static_cast<uint16_t>(count);
    KeepFirmwareValueAs(kStateVariable, state);
}

bool HasUsedUpItsTries(const DriveSecurityRecord& record) {
    return record.Status().value_or(0) & DriveSecurityProtocol::kCountExpired;
}

void ShowPowerCycleAdvice(uint16_t title) {
    const int width = MessageWidth(Str::DriveNeedsPowerCycle);
    ShowInvalidPassword(DrawPasswordBox(title, width), width, Str::DriveNeedsPowerCycle, WaitForEnter::Yes);
}

std::optional<SecretText> ReadUserPassword(PasswordField field) {
    const int labelRow = field.row - 1;
    FillTextRect(field.column, labelRow, MessageWidth(Str::EnterDriveUserPassword, kDrivePasswordLength), 1,
                 kPasswordBoxAttribute);
    DrawText(field.column, labelRow, EngineText(Str::EnterDriveUserPassword), kPasswordBoxAttribute);
    MarkRowsDirty(labelRow, labelRow);
    return ReadPasswordEntry(field, kDrivePasswordLength);
}

void AskForDrivePassword(DriveSecurityRecord& record) {
    const int width = std::max({MessageWidth(Str::EscForMasterPassword), MessageWidth(Str::DriveStaysLocked),
                                MessageWidth(Str::EnterDriveUserPassword, kDrivePasswordLength)});
    const PasswordField field = DrawPasswordBox(record.nameToken, width);
    for (size_t tried = 1; tried <= kTries; ++tried) {
        if (HasUsedUpItsTries(record)) return ShowPowerCycleAdvice(record.nameToken);
        const auto typed = ReadUserPassword(field);
        if (!typed) break;
        if (!EFI_ERROR(UnlockDrive(record, DrivePasswordKind::User, typed->View()))) return;
        if (tried < kTries) ShowInvalidPassword(field, kDrivePasswordLength, Str::InvalidPassword, WaitForEnter::Yes);
    }
    ShowInvalidPassword(field, kDrivePasswordLength, Str::DriveStaysLocked, WaitForEnter::Yes);
    ReportErrorCode(kDriveStaysLockedCode);
}

void PromptDrivePassword(DriveSecurityRecord& record) {
    const PromptScreen screen;
    SignalEngineEvent(kDrivePasswordPromptStartGuid);
    AskForDrivePassword(record);
    SignalEngineEvent(kDrivePasswordPromptEndGuid);
    ClearConsole(kHighlightAttribute);
}

bool NeedsPrompt(const DriveSecurityRecord& record) { return record.locked && !record.prompted; }

void UnlockLockedDrives(std::span<DriveSecurityRecord> drives) {
    const DecodedImage screen = SaveGopScreen();
    for (DriveSecurityRecord& record : drives) {
        if (gDrivesFrozen || !NeedsPrompt(record)) continue;
        record.prompted = true;
        PromptDrivePassword(record);
    }
    RestoreGopScreen(screen);
}

std::vector<EFI_HANDLE> TakeArrivedDrives() {
    std::vector<EFI_HANDLE> arrived;
    while (const EFI_HANDLE handle = NextNotifiedHandle(gArrivalRegistration)) arrived.push_back(handle);
    return std::exchange(gFirstArrival, false) ? HandlesWith(kDriveSecurityNotifyGuid) : arrived;
}

void AnnounceCheck(const std::vector<EFI_HANDLE>& checkedDrives) {
    for (EFI_HANDLE handle : checkedDrives) Install(handle, kDriveSecurityDoneGuid, nullptr);
    if (const auto earlier = HandlesWith(kDriveSecurityCheckedGuid); earlier.empty()) {
        InstallOnNewHandle(kDriveSecurityCheckedGuid, nullptr);
    } else {
        gBS->ReinstallProtocolInterface(earlier.front(), &kDriveSecurityCheckedGuid, nullptr, nullptr);
    }
}

void OnDriveSecurityArrival(EFI_EVENT, void*) {
    if (!ReadFirmwareValue(kStateVariable)) PublishDriveCount(0);
    const std::vector<EFI_HANDLE> arrived = TakeArrivedDrives();
    if (arrived.empty()) return;

    const std::span<DriveSecurityRecord> drives = EnumerateSecurityDrives();
    if (std::ranges::any_of(drives, NeedsPrompt)) UnlockLockedDrives(drives);
    PublishDriveCount(drives.size());
    // A drive shows its file systems only once it is unlocked.
    for (const DriveSecurityRecord& record : drives) gBS->ConnectController(record.handle, nullptr, nullptr, true);
    AnnounceCheck(arrived);
}

std::optional<DriveSecurityState> EditedState() {
    return ReadAt<DriveSecurityState>(CopyCacheEntry(VariableIndex::kDriveSecurity));
}

DrivePasswordKind KindOf(const ControlRecord& control) {
    const bool user = GetStorageOffset(control) == offsetof(DriveSecurityState, userPassword);
    return user ? DrivePasswordKind::User : DrivePasswordKind::Master;
}

}  // namespace

bool StartDriveSecurityCheck() {
    gArrivalEvent = Event::OnInstall(kDriveSecurityNotifyGuid, OnDriveSecurityArrival, nullptr, &gArrivalRegistration);
    gFirstArrival = true;
    gArrivalEvent.Signal();
    return false;
}

void FreezeSecurityDrives() {
    if (gDrivesFrozen) return;
    for (const EFI_HANDLE handle : HandlesWith<DriveSecurityProtocol>()) {
        auto* drive = ProtocolOn<DriveSecurityProtocol>(handle);
        if (drive && !EFI_ERROR(drive->FreezeLock(drive))) gDrivesFrozen = true;
    }
}

void ReadDriveSecurityStatus(DriveSecurityState& state, size_t driveIndex) {
    using Drive = DriveSecurityProtocol;
    gSelectedSecurityDrive = driveIndex;
    const DriveSecurityRecord* record = GetSecurityDrive(driveIndex);
    if (!record) return;

    if (const auto status = record->Status()) {
        state.supported = (*status & Drive::kSupported) != 0;
        state.enabled = (*status & Drive::kEnabled) != 0;
        state.locked = (*status & Drive::kLocked) != 0;
        state.frozen = (*status & Drive::kFrozen) != 0;
    }
    uint32_t flags = 0;
    if (EFI_ERROR(record->drive->GetPasswordFlags(record->drive, &flags))) return;
    state.userPasswordAllowed = (flags & Drive::kUserPasswordAllowed) != 0;
    state.masterPasswordAllowed = (flags & Drive::kMasterPasswordAllowed) != 0;
    state.passwordControlsRefused = state.locked || record->unlockedByUser || !state.userPasswordAllowed;
}

uint16_t UpdateDriveSecurityVariable(size_t driveIndex) {
    if (auto state = ReadFirmwareValueAs<DriveSecurityState>(kStateVariable)) {
        ReadDriveSecurityStatus(*state, driveIndex);
        KeepFirmwareValueAs(kStateVariable, *state);
    }
    const DriveSecurityRecord* record = GetSecurityDrive(driveIndex);
    return record ? record->nameToken : 0;
}

void RefreshDriveSecurityPage() {
    auto state = EditedState();
    if (!state) return;
    ReadDriveSecurityStatus(*state, gSelectedSecurityDrive);
    WriteCacheBytes(gVariableCache, VariableIndex::kDriveSecurity, 0, BytesOf(*state));
    RedrawPageBrowser();
}

EFI_STATUS CheckDrivePasswordEntry(const ControlRecord& control, std::u16string_view text, bool unlock) {
    const auto state = EditedState();
    if (!state) return EFI_NOT_FOUND;
    const DrivePasswordKind kind = KindOf(control);
    if (!state->enabled || (kind == DrivePasswordKind::Master && !state->masterPasswordAllowed)) return EFI_UNSUPPORTED;
    if (!unlock) return EFI_SUCCESS;

    DriveSecurityRecord* record = GetSecurityDrive(gSelectedSecurityDrive);
    return record && !EFI_ERROR(UnlockDrive(*record, kind, text)) ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

EFI_STATUS ApplyDrivePasswordChange(const ControlRecord& control, std::u16string_view text) {
    if (control.variableIndex != VariableIndex::kDriveSecurity) return EFI_UNSUPPORTED;
    // Whatever the drive answers, the caller must not take it as leave to store the text.
    const EFI_STATUS status = SetDrivePassword(gSelectedSecurityDrive, KindOf(control), text);
    return status == EFI_UNSUPPORTED ? EFI_DEVICE_ERROR : status;
}
