// What runs, and in which order, at each of the engine's extension points.
#include "engine/boot/options/boot_now_menu.h"
#include "engine/boot/options/port_names.h"
#include "engine/boot/platform/launch_hooks.h"
#include "engine/boot/platform/post_hooks.h"
#include "engine/boot/platform/setup_hooks.h"
#include "engine/boot/platform/setup_service.h"
#include "engine/boot/post/graphics.h"
#include "engine/boot/post/hot_keys.h"
#include "engine/boot/post/logo.h"
#include "engine/boot/security/drive_security.h"
#include "engine/boot/security/passwords.h"
#include "engine/boot/security/secure_boot.h"
#include "engine/boot/security/tpm_defaults.h"
#include "engine/hooks.h"
#include "engine/text/browser/services.h"
#include "engine/text/key_actions.h"
#include "engine/values/changes.h"

namespace {

// For a function whose status no hook caller wants.
template <auto kFunction, class... Ignored>
void Run(Ignored...) {
    kFunction();
}

const HookRow<void()> kPlainRows[] = {
    {HookId::PostLogo, {ShowQuietBootLogo, HandlePendingResetRequest, ShowUhdLogo, SignalConsoleReadyGroup}},
    {HookId::BeforeSetup, {CheckSetupPassword, NameBootOptionsByPort, NotifySetupEntryProtocol}},
    {HookId::ProceedToBoot, {}},
    {HookId::EngineEntry, {OnEngineDriverEntry, InstallBootStateProtocol}},
    {HookId::BootFlowStart, {}},
    {HookId::BeforeLegacyBoot, {SelectGopModeFromEdid, ClearLegacyRegionHook}},
    {HookId::AfterLegacyBoot, {DeleteLastBoot, ExpandBootCurrentBbs}},
    {HookId::BeforeUefiBoot,
     {CloseSecondaryPostTimer, SelectGopModeFromEdid, Run<ReportBootTablesHook>, NotifyBeforeBootProtocol,
      StartDirectOsLoader}},
    {HookId::AfterUefiBoot, {NotifyAfterBootProtocol}},
    {HookId::AfterSave, {CountSetupUpdate}},
    {HookId::AfterLoadDefaults, {Run<SyncSecureBootSetup>, ApplyTpmSetupDefaults}},
    {HookId::TimeoutTick, {}},
    {HookId::RejectedKey, {}},
    {HookId::AfterRestoreUserDefaults, {}},
    {HookId::AfterLoadDefaultCaches, {}},
    {HookId::AfterDiscard, {Run<SyncSecureBootSetup>}},
    {HookId::VariableWritten, {}},
    {HookId::BootNowMenu, {Run<RunBootNowPopup>}},
    {HookId::BootNowSelect, {SetBbsPopupCalled}},
    {HookId::BeforeReset, {ClearCmosFlagBeforeReset, ApplyDriveFeatureBeforeReset}},
    {HookId::BootNowLaunch, {}},
    {HookId::PostScreenReady, {}},
    {HookId::SetupPages, {ApplyPageVisibilityTables, InstallGuiDateTimeMethods, SetCpuFamilyFlag, SetCpuFamilyFlag2}},
    {HookId::AfterLogo, {SignalConsoleReadyGroup}},
    {HookId::QuietBootExit, {}},
    {HookId::SetupEntered, {CheckVideoForCsm, InstallSetupServiceProtocol}},
    {HookId::Reserved27, {}},
};

const HookRow<uint64_t(uint64_t)> kOneArgumentRows[] = {
    {HookId::Reserved10, {}},
    {HookId::Reserved11, {}},
    {HookId::Reserved12, {}},
    {HookId::Reserved13, {}},
};

const HookRow<uint64_t(uint64_t, uint64_t)> kTwoArgumentRow{HookId::Reserved24, {}};
const HookRow<bool()> kPasswordCheckRow{HookId::PostPassword, {CheckBootPasswordHook, StartDriveSecurityCheck}};
const HookRow<void(EFI_EVENT, void*)> kKeyPollRow{HookId::PollPostKeys,
                                                  {Run<PollPostHotKeys>, Run<NotifyKeyCheckProtocol>}};
const HookRow<void(std::span<char16_t>)> kPasswordEncodeRow{HookId::PasswordEncode, {EncodePassword}};
const HookRow<void(const ValueCache&, const MessageRecord*)> kLoadDefaultsRow{HookId::LoadDefaults, {LoadDefaults}};
const HookRow<KeyActionCode(const KeyRecord&)> kKeyRow{HookId::KeyToAction, {MapKeyToActionDefault}};
const HookRow<KeyActionCode(const PointerRecord&)> kPointerRow{HookId::PointerToAction, {MapPointerToActionDefault}};
const HookRow<ControlColors()> kColorsRow{HookId::ControlColors, {GetDefaultControlColors}};

}  // namespace

const HookTable gHookTable = {
    .plain = kPlainRows,
    .withArg = kOneArgumentRows,
    .withArgs = {&kTwoArgumentRow, 1},
    .passwordCheck = {&kPasswordCheckRow, 1},
    .keyPoll = {&kKeyPollRow, 1},
    .passwordEncode = {&kPasswordEncodeRow, 1},
    .loadDefaults = {&kLoadDefaultsRow, 1},
    .keyToAction = {&kKeyRow, 1},
    .pointerToAction = {&kPointerRow, 1},
    .controlColors = {&kColorsRow, 1},
};
