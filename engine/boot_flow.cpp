#include "engine/boot_flow.h"

#include <algorithm>

#include "engine/boot/options/bbs_table.h"
#include "engine/boot/options/boot_options.h"
#include "engine/boot/options/launch.h"
#include "engine/boot/options/legacy_groups.h"
#include "engine/boot/options/priority_lists.h"
#include "engine/boot/post/boot_flow_action.h"
#include "engine/boot/post/hot_keys.h"
#include "engine/boot/post/post_screen.h"
#include "engine/boot/security/passwords.h"
#include "engine/front_end.h"
#include "engine/hii_strings.h"
#include "engine/hooks.h"
#include "engine/post_errors.h"
#include "engine/signals.h"
#include "engine/startup.h"
#include "engine/text/string_helpers.h"
#include "engine/values/changes.h"
#include "engine/values/firmware_values.h"
#include "uefi/base/event.h"
#include "uefi/base/variable.h"
#include "uefi/hardware.h"
#include "uefi/protocol/simple_text_input.h"
#include "uefi/protocol/simple_text_output.h"

PostStatus gPostStatus = PostStatus::Started;
volatile BootFlowRequest gBootFlowRequest = BootFlowRequest::Normal;
volatile bool gEnterSetupRequest = false;
size_t gBootFlowNesting = 0;
BootFlowFlags gBootFlowFlags = {};
bool gPostTextEnabled = true;
bool gSetupActive = false;

namespace {

constexpr VariableId kBootFlow{kBootFlowName, kBootFlowGuid};

constexpr uint16_t kDefaultTimeoutSeconds = 10;
constexpr uint16_t kWaitForever = 0xFFFF;
constexpr uint32_t kLongestTimeoutTenths = 0xFFFE;
constexpr uint16_t kFirstOverlongTimeout = 6553;

// A fast boot that finds nothing to start, or a key press, hands the machine back to the platform's full boot.
enum class Outcome { GoOn, BackToPlatform };

bool IsFastBoot() { return gBootFlowRequest == BootFlowRequest::FastBoot; }
bool IsRequestPending() { return gEnterSetupRequest || gBootFlowRequest != BootFlowRequest::Normal; }

EFI_STATUS StoreRequest(BootFlowRequest request) {
    gBootFlowRequest = request;
    return KeepFirmwareValueAs(kBootFlow, request);
}

// A fast boot is over before the keyboard driver has delivered a key that is already waiting in the controller.
void CatchKeyOfFastBoot() {
    constexpr uint16_t kKeyboardStatusPort = 0x64;
    constexpr uint16_t kPostCodePort = 0x80;
    constexpr uint8_t kByteWaiting = 0x01;
    constexpr uint64_t kPollMilliseconds = 100;
    constexpr size_t kWaitMilliseconds = 1000;
    if (gEnterSetupRequest || ReadStoredBootFlow() != BootFlowRequest::FastBoot) return;
    if (!(hw::ReadPort8(kKeyboardStatusPort) & kByteWaiting)) return;

    const Event poll = Event::Timer(CallPollPostKeysHook);
    poll.StartPeriodic(kPollMilliseconds);
    hw::WritePort8(kPostCodePort, hw::ReadPort8(kKeyboardStatusPort));
    StallMilliseconds(kWaitMilliseconds);
    CallPollPostKeysHook();
}

// In milliseconds; nothing to wait for ever.
std::optional<uint64_t> ReadTimeout() {
    constexpr uint64_t kMillisecondsPerTenth = 100;
    const auto stored = ReadAt<uint16_t>(ReadSetupVariable(VariableIndex::kTimeout));
    if (!stored) WriteSetupVariable(VariableIndex::kTimeout, BytesOf(kDefaultTimeoutSeconds));
    const uint16_t seconds = stored.value_or(kDefaultTimeoutSeconds);
    if (seconds == kWaitForever) return std::nullopt;
    return (seconds >= kFirstOverlongTimeout ? kLongestTimeoutTenths : seconds * 10u) * kMillisecondsPerTenth;
}

// A request that another driver has stored goes before one made by a key.
Outcome ReconcileRequest() {
    if (!IsRequestPending()) return Outcome::GoOn;
    const BootFlowRequest stored = ReadStoredBootFlow();
    if (stored == BootFlowRequest::FastBoot && (!IsFastBoot() || gEnterSetupRequest)) return Outcome::BackToPlatform;
    if (stored == BootFlowRequest::Normal) {
        StoreRequest(gBootFlowRequest);
    } else {
        gBootFlowRequest = BootFlowRequest::Normal;
    }
    return Outcome::GoOn;
}

void OnTimeoutElapsed(EFI_EVENT, void* over) { *static_cast<volatile bool*>(over) = true; }

void WaitForRequest(std::optional<uint64_t> timeout) {
    volatile bool over = timeout == 0;
    const Event timer = Event::Timer(OnTimeoutElapsed, const_cast<bool*>(&over));
    if (timeout && !over && EFI_ERROR(timer.StartOnce(*timeout))) over = true;
    SignalEngineEvent(kBootWaitStartGuid);
    while (!over && !IsRequestPending()) {
        CallPollPostKeysHook();
        InvokeHook(HookId::TimeoutTick);
        hw::Pause();
    }
    SignalEngineEvent(kBootWaitEndGuid);
}

void PreparePost() {
    // Only setup itself asks for the updater, and keeps the request out of the operating system's reach.
    const auto isSet = [](const char16_t* name) {
        return ReadFirmwareOnlyVariableAs<uint8_t>({name, kEnterUpdaterGuid}) == 1;
    };
    if (isSet(kEnterUpdaterName) || isSet(kFlashUnderWayName)) gBootFlowRequest = BootFlowRequest::FirmwareUpdater;
    InvokeHook(HookId::BootFlowStart);
    BringUpPostScreen();
    if (gVariableCache.empty()) LoadVariableCache();
    StopPostHotKeyTimer();
    CatchKeyOfFastBoot();
    LowerTaskPriority();
    EnumerateBootOptions();
    BuildLanguageTable();
    FormatSetupTitleStrings();
    gPostStatus = PostStatus::Ready;
}

// Everything up to the end of the time-out.
Outcome RunPost() {
    PreparePost();
    auto timeout = ReadTimeout();
    CallPollPostKeysHook();
    if (ReconcileRequest() == Outcome::BackToPlatform) return Outcome::BackToPlatform;
    SignalEngineEvent(kBootFlowReadyGuid);
    if (RunBootErrorPrompt()) {
        gEnterSetupRequest = true;
        StoreRequest(BootFlowRequest::Normal);
    }

    const EFI_STATUS action = RunBootFlowAction();
    if (action == EFI_NOT_STARTED) timeout = 0;
    if (action == EFI_UNSUPPORTED) {
        gStayInSetup = true;
        if (timeout != 0) timeout.reset();
    }
    if (!IsFastBoot()) gBootFlowRequest = BootFlowRequest::Normal;
    if (IsFastBoot() && gAccessLevel == AccessLevel::None && GetPasswordState().userSet) return Outcome::BackToPlatform;

    WaitForRequest(timeout);
    if (!gStayInSetup && gBootFlowRequest != BootFlowRequest::Normal) {
        StoreRequest(gBootFlowRequest);
        RunBootFlowAction();
    }
    return Outcome::GoOn;
}

// The result of the visit, when there was one.
std::optional<EFI_STATUS> EnterSetupIfRequested() {
    if (gAccessLevel == AccessLevel::User) gEnterSetupRequest = false;
    if (!gEnterSetupRequest) return std::nullopt;

    gPostTextEnabled = false;
    gSetupActive = true;
    if (gPostStatus != PostStatus::BootNowMenu) gPostStatus = PostStatus::EnteringSetup;
    if (gST->ConIn) gST->ConIn->Reset(gST->ConIn, false);
    const EFI_STATUS status = EnterGraphicalSetup();
    SignalEngineEvent(kSetupReturnedGuid);
    gSetupActive = false;
    gPostTextEnabled = true;
    return status;
}

Outcome TryBootNext() {
    const VariableId id{u"BootNext"};
    const auto value = ReadVariable(id);
    if (!value || value->size() != sizeof(uint16_t)) return Outcome::GoOn;
    DeleteVariable(id);
    if (IsFastBoot()) return Outcome::BackToPlatform;
    BootOptionByNumber(*ReadAt<uint16_t>(*value));
    return Outcome::GoOn;
}

// BootOrder up to its first inactive option.
std::vector<uint16_t> ActiveBootOrder() {
    auto order = ElementsOf<uint16_t>(ReadVariable(u"BootOrder").value_or(Bytes{}));
    const auto firstInactive = std::ranges::find_if(order, [](uint16_t number) {
        const BootOptionRecord* option = FindBootOption(number);
        return option && !option->IsActive();
    });
    order.erase(firstInactive, order.end());
    return order;
}

void WaitWithNothingToBoot() {
    while (RunBootFlowFallback() == EFI_NOT_STARTED) {
        if (gST->ConOut) gST->ConOut->OutputString(gST->ConOut, EngineText(Str::NoBootOption).c_str());
        if (size_t signalled = 0; gST->ConIn) gBS->WaitForEvent(1, &gST->ConIn->WaitForKey, &signalled);
        CallPollPostKeysHook();
        if (gEnterSetupRequest) return;
        gBootFlowRequest = BootFlowRequest::Normal;
    }
}

Outcome BootInOrder(std::span<const uint16_t> order) {
    if (!gEnterSetupRequest) CloseSecondaryPostTimer();
    bool attempted = false;
    do {
        for (size_t position = 0; position < order.size(); ++position) {
            const BootOptionRecord* option = FindBootOption(order[position]);
            if (!option || !option->IsActive() || (option->IsLegacy() && !IsLegacyGroupBootable(*option))) continue;
            BootOptionByNumber(order[position], order.subspan(position));
            if (std::exchange(attempted, true)) continue;
            SignalEngineEvent(kFirstBootAttemptReturnedGuid);
            if (IsFastBoot()) return Outcome::BackToPlatform;
        }
        if (RunBootFlowFallback() != EFI_NOT_STARTED) break;
        CallPollPostKeysHook();
    } while (!gEnterSetupRequest);
    return Outcome::GoOn;
}

// Returns when nothing could be started.
Outcome TryToBoot() {
    if (ReadVariableCached(VariableIndex::kEngineVariable).size() < sizeof(EngineVariable)) {
        PrepareSetupData();
        ShutdownEngine();
    }
    gPostStatus = PostStatus::Booting;
    InvokeHook(HookId::ProceedToBoot);
    if (TryBootNext() == Outcome::BackToPlatform) return Outcome::BackToPlatform;

    const std::vector<uint16_t> order = ActiveBootOrder();
    if (!order.empty()) return BootInOrder(order);
    WaitWithNothingToBoot();
    return Outcome::GoOn;
}

// A user may not enter setup, so the last resort is whatever the legacy BIOS finds.
void GiveUpOnBootOrder() {
    if (gAccessLevel != AccessLevel::User) {
        gEnterSetupRequest = true;
    } else if (auto* legacyBios = LocateLegacyBios(); legacyBios && !gEnterSetupRequest) {
        legacyBios->LegacyBoot(legacyBios, nullptr, 0, nullptr);
    }
}

}  // namespace

EFI_STATUS RunBootFlow() {
    EFI_STATUS status = EFI_UNSUPPORTED;
    if (++gBootFlowNesting != 1) {
        // Called by something that this flow started, which can only be after setup.
        gEnterSetupRequest = true;
        status = EnterSetupIfRequested().value_or(status);
        --gBootFlowNesting;
        return status;
    }

    for (Outcome outcome = RunPost(); outcome == Outcome::GoOn;) {
        status = EnterSetupIfRequested().value_or(status);
        if (gStayInSetup) {
            gEnterSetupRequest = true;
        } else if (outcome = TryToBoot(); outcome == Outcome::GoOn) {
            GiveUpOnBootOrder();
        }
        hw::Pause();
    }
    RestoreBootFlowState();
    return status;
}

BootFlowRequest ReadStoredBootFlow() {
    return ReadFirmwareValueAs<BootFlowRequest>(kBootFlow).value_or(BootFlowRequest::Normal);
}

EFI_STATUS RestoreBootFlowState() {
    --gBootFlowNesting;
    return StoreRequest(BootFlowRequest::Normal);
}

EFI_STATUS OnBootMenuHotKey() {
    const PasswordState passwords = GetPasswordState();
    if (passwords.userSet && (!passwords.adminSet || gAccessLevel == AccessLevel::User)) return EFI_SUCCESS;
    const auto setup = ReadStoredSetup();
    if (!setup) return EFI_NOT_FOUND;
    if (setup->bootMenuDisabled == 1) return EFI_SUCCESS;
    gPostStatus = PostStatus::BootNowMenu;
    gEnterSetupRequest = true;
    return EFI_SUCCESS;
}

void BringUpPostScreen() {
    if (gConsoleControl) return;
    ShowPostScreen();
    StartPostHotKeyPolling();
}

void LowerTaskPriority() {
    gBS->RaiseTPL(TPL_HIGH_LEVEL);
    gBS->RestoreTPL(TPL_APPLICATION);
}
