#include "engine/boot/platform/post_hooks.h"

#include "engine/boot/security/drive_security.h"
#include "engine/boot/security/passwords.h"
#include "engine/boot_flow.h"
#include "engine/hooks.h"
#include "engine/text/post_message_area.h"
#include "engine/values/firmware_values.h"
#include "uefi/base/event.h"
#include "uefi/base/protocols.h"
#include "uefi/base/variable.h"
#include "uefi/protocol/simple_text_input.h"
#include "uefi/vendor/boot_services.h"
#include "uefi/vendor/boot_state.h"
#include "uefi/vendor/platform_state.h"

namespace {

constexpr VariableId kOsIndications{u"OsIndications"};
constexpr VariableId kOsIndicationsSupported{u"OsIndicationsSupported"};
constexpr uint64_t kBootToFirmwareUi = 0x1;
constexpr VariableId kCheckUserPassword{u"CheckUserPSW", "EF08280A-BC68-491B-AB3B-592562DAE583"_guid};

const PasswordStateProtocol* gPasswordState = nullptr;
Event gConsoleInputWatch;

EFI_STATUS QueryPostRequest(uint8_t* setupRequested, uint32_t* bootFlow) {
    if (!setupRequested || !bootFlow) return EFI_INVALID_PARAMETER;
    CallPollPostKeysHook();
    *setupRequested = gEnterSetupRequest;
    *bootFlow = static_cast<uint32_t>(gBootFlowRequest);
    return *setupRequested || *bootFlow ? EFI_SUCCESS : EFI_NOT_READY;
}

BootStateProtocol gBootState = {QueryPostRequest, StopPostHotKeyTimer, FreezeSecurityDrives};

void OnTextInputArrival(EFI_EVENT, void*) {
    if (!gST->ConIn) return;
    SignalEventGroup(kConsoleReadyEventGroup);
    gConsoleInputWatch.Close();
}

}  // namespace

void OnEngineDriverEntry() {
    ResetPostMessageArea();
    ApplyOsIndications();
}

void ApplyOsIndications() {
    if (EFI_ERROR(WriteVariableAs(kOsIndicationsSupported, kVolatileVariable, kBootToFirmwareUi))) return;
    uint32_t attributes = 0;
    auto value = ReadVariable(kOsIndications, &attributes);
    if (!value) {
        WriteVariableAs(kOsIndications, kStoredVariable, uint64_t{0});
    } else if (!value->empty() && (value->front() & kBootToFirmwareUi)) {
        KeepFirmwareValueAs({kBootFlowName, kBootFlowGuid}, BootFlowRequest::FirmwareUi);
        value->front() &= ~kBootToFirmwareUi;
        WriteVariable(kOsIndications, attributes, *value);
    }
}

void InstallBootStateProtocol() {
    InstallOnNewHandle(gBootState);
    gPasswordState = Locate<PasswordStateProtocol>();
}

void UninstallBootStateProtocol() {
    for (const EFI_HANDLE handle : HandlesWith<BootStateProtocol>()) Uninstall(handle, gBootState);
}

void HandlePendingResetRequest() {
    auto* request = Locate<ResetRequestProtocol>();
    if (request && std::exchange(request->pending, 0) != 0)
        gRT->ResetSystem(static_cast<EFI_RESET_TYPE>(request->resetType), EFI_SUCCESS, 0, nullptr);
}

void SignalConsoleReadyGroup() {
    if (gST->ConIn) {
        SignalEventGroup(kConsoleReadyEventGroup);
    } else if (!gConsoleInputWatch) {
        gConsoleInputWatch = Event::OnInstall(EFI_SIMPLE_TEXT_INPUT_PROTOCOL::kGuid, OnTextInputArrival);
    }
}

bool CheckBootPasswordHook() {
    const bool waived = gPasswordState && gPasswordState->skipBootPassword != 0 &&
                        gPasswordState->forceBootPassword != 1 &&
                        ReadVariableAs<uint8_t>(kCheckUserPassword).value_or(0) == 0;
    return !waived && CheckBootPassword();
}

void NotifyKeyCheckProtocol() {
    if (auto* listener = Locate<KeyCheckNotifyProtocol>()) listener->KeysPolled(listener, 0);
}
