#include "engine/hooks.h"

#include "engine/boot/options/boot_now.h"
#include "engine/boot/options/boot_now_menu.h"
#include "engine/boot/platform/post_hooks.h"
#include "engine/boot/platform/setup_hooks.h"
#include "engine/boot/post/hot_keys.h"
#include "engine/boot/post/logo.h"
#include "engine/boot/security/passwords.h"
#include "engine/text/key_actions.h"
#include "engine/text/string_helpers.h"
#include "engine/values/changes.h"
#include "uefi/base/protocols.h"
#include "uefi/build_settings.h"
#include "uefi/hardware.h"
#include "uefi/vendor/drive_feature_target.h"

namespace {

// What runs where the table has no row; every other hook does nothing then.
constexpr struct {
    HookId id;
    void (*function)();
} kPlainDefaults[] = {
    {HookId::PostLogo, ShowQuietBootLogo},           {HookId::BeforeSetup, CheckSetupPassword},
    {HookId::EngineEntry, OnEngineDriverEntry},      {HookId::BeforeUefiBoot, CloseSecondaryPostTimer},
    {HookId::BootNowMenu, RunTextBootNowMenu},       {HookId::BootNowSelect, [] { BootChosenBootNowEntry(); }},
    {HookId::SetupPages, ApplyPageVisibilityTables},
};

template <class Signature>
const HookRow<Signature>* FindHookRun(HookTable::Rows<Signature> rows, HookId id) {
    for (const HookRow<Signature>& row : rows) {
        if (row.id == id) return &row;
    }
    return nullptr;
}

template <class Result, class... Parameters, class Fallback, class... Arguments>
Result Dispatch(std::span<const HookRow<Result(Parameters...)>> rows, HookId id, Fallback fallback,
                const Arguments&... arguments) {
    const auto* row = FindHookRun<Result(Parameters...)>(rows, id);
    if (!row) return fallback(arguments...);
    if constexpr (std::is_void_v<Result>) {
        for (auto* function : row->functions) function(arguments...);
    } else {
        Result result{};
        for (auto* function : row->functions) result = function(arguments...);
        return result;
    }
}

constexpr auto kReturnZero = [](auto...) -> uint64_t { return 0; };

// An unlocked drive with a password must ask for it again after the reset, so it must not keep its settings.
bool KeepsUnlockOverReset(const DriveFeatureDevice& drive) {
    constexpr size_t kSataCapabilities = 76;
    constexpr size_t kSataFeatures = 78;
    constexpr size_t kSecurityStatus = 128;
    constexpr uint16_t kNotSata = 0xFFFF;
    constexpr uint16_t kPreservesSettings = 0x40;
    constexpr uint16_t kSecurityEnabled = 0x02;
    constexpr uint16_t kLocked = 0x04;
    return drive.identify[kSataCapabilities] != kNotSata && (drive.identify[kSataFeatures] & kPreservesSettings) &&
           (drive.identify[kSecurityStatus] & (kSecurityEnabled | kLocked)) == kSecurityEnabled;
}

}  // namespace

void InvokeHook(HookId id) {
    // What a port's function does to storage is not known here.
    const auto* row = FindHookRun<void()>(gHookTable.plain, id);
    if (!row || row->functions.size() != 0) ForgetSharedStorageRead();
    Dispatch(gHookTable.plain, id, [id] {
        for (const auto& row : kPlainDefaults) {
            if (row.id == id) row.function();
        }
    });
}

uint64_t InvokeHookWithArg(HookId id, uint64_t argument) {
    return Dispatch(gHookTable.withArg, id, kReturnZero, argument);
}

uint64_t InvokeHookWithArgs(HookId id, uint64_t first, uint64_t second) {
    return Dispatch(gHookTable.withArgs, id, kReturnZero, first, second);
}

bool CallPostPasswordHook() {
    const auto* row = FindHookRun<bool()>(gHookTable.passwordCheck, HookId::PostPassword);
    if (!row) return CheckBootPassword();
    bool drew = false;
    for (auto* check : row->functions) drew |= check();
    return drew;
}

void CallPollPostKeysHook(EFI_EVENT event, void* context) {
    Dispatch(
        gHookTable.keyPoll, HookId::PollPostKeys, [](auto...) { PollPostHotKeys(); }, event, context);
}

void CallPasswordEncodeHook(std::span<char16_t> password) {
    Dispatch(gHookTable.passwordEncode, HookId::PasswordEncode, EncodePassword, password);
}

void CallLoadDefaultsHook(const ValueCache& defaults, const MessageRecord* confirmation) {
    Dispatch(gHookTable.loadDefaults, HookId::LoadDefaults, LoadDefaults, defaults, confirmation);
}

KeyActionCode MapKeyToAction(const KeyRecord& key) {
    return Dispatch(gHookTable.keyToAction, HookId::KeyToAction, MapKeyToActionDefault, key);
}

KeyActionCode MapPointerToAction(const PointerRecord& pointer) {
    return Dispatch(gHookTable.pointerToAction, HookId::PointerToAction, MapPointerToActionDefault, pointer);
}

ControlColors GetControlColors() {
    return Dispatch(gHookTable.controlColors, HookId::ControlColors, GetDefaultControlColors);
}

void EncodePassword(std::span<char16_t> password) {
    UppercasePassword(password);
    for (size_t i = 0; i < password.size(); ++i)
        password[i] ^= static_cast<char16_t>((i + 1) * gBuildSettings.passwordMultiplier);
}

void ClearCmosFlagBeforeReset() {
    constexpr uint16_t kExtendedCmosIndexPort = 0x72;
    constexpr uint16_t kExtendedCmosDataPort = 0x73;
    constexpr uint8_t kFlagsRegister = 0x84;
    constexpr uint8_t kFlag = 0x02;
    hw::WritePort8(kExtendedCmosIndexPort, kFlagsRegister);
    hw::WritePort8(kExtendedCmosDataPort, hw::ReadPort8(kExtendedCmosDataPort) & ~kFlag);
}

void ApplyDriveFeatureBeforeReset() {
    constexpr uint8_t kSetFeatures = 0xEF;
    constexpr uint8_t kDisableSataFeature = 0x90;
    constexpr uint8_t kSettingsPreservation = 6;
    for (const EFI_HANDLE handle : HandlesWith<DriveFeatureTargetProtocol>()) {
        const auto* target = ProtocolOn<DriveFeatureTargetProtocol>(handle);
        for (DriveFeatureDevice* drive = target ? target->firstDevice : nullptr; drive; drive = drive->next) {
            AtaCommandBlock command{kDisableSataFeature, kSettingsPreservation, kSetFeatures, {}};
            if (KeepsUnlockOverReset(*drive)) target->SendNonDataCommand(drive, &command);
        }
    }
}
