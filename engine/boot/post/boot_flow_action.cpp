#include "engine/boot/post/boot_flow_action.h"

#include <algorithm>

#include "engine/boot/options/launch.h"
#include "engine/boot/post/hot_keys.h"
#include "engine/boot/post/logo.h"
#include "engine/boot/post/post_screen.h"
#include "engine/boot_flow.h"
#include "engine/forms/records.h"
#include "engine/signals.h"
#include "engine/text/message_box.h"
#include "engine/text/screen.h"
#include "engine/values/firmware_values.h"
#include "uefi/base/variable.h"
#include "uefi/vendor/boot_services.h"

uint32_t gSetupStartPage = 0;

namespace {

constexpr uint64_t kMillisecondsPerSecond = 1000;
constexpr VariableId kTpmBootFlow{u"TPMBootFlow", "B6460A49-0AC1-484F-AE58-F16EB239DB3D"_guid};

constexpr PageName kMainPage = {0x0001, 0, 0x2714};

EFI_STATUS SetFastBootFlow() {
    gBootFlowRequest = BootFlowRequest::FastBoot;
    return EFI_SUCCESS;
}

// The requests that have only a number are stored by other drivers.
BootFlowAction gActions[] = {
    {.request = BootFlowRequest::Normal},
    {.request = BootFlowRequest::FirmwareUpdater, .page = kMainPage},
    {.request = BootFlowRequest{0xA002}, .page = kMainPage},
    {.request = BootFlowRequest{1}, .page = PageName{0xF00C, 0, 1}, .stayInSetup = true, .defaultPath = true},
    {.request = BootFlowRequest{2}, .page = PageName{0x0040, 0, 1}, .defaultPath = true},
    {.request = BootFlowRequest{9}, .page = PageName{0x0079, 0, 1}, .defaultPath = true},
    {.request = BootFlowRequest::FirmwareUi, .page = kMainPage, .defaultPath = true},
    {.request = BootFlowRequest::ShowOemImage, .handler = ShowOemImage},
    {.request = BootFlowRequest::HotKeyOption, .handler = BootHotKeyOption},
    {.request = BootFlowRequest::BootNowMenu, .handler = OnBootMenuHotKey},
    {.request = BootFlowRequest::RegisteredKey},
    {.request = BootFlowRequest{5}, .retry = true, .stopWaiting = true},
    {.request = BootFlowRequest::FastBoot, .defaultPath = true, .stopWaiting = true, .handler = SetFastBootFlow},
};

// Never destroyed at the driver's end, when there may be no screen left to restore.
MessageBoxControl* gMessageBox = nullptr;
Event gMessageTimer;

BootFlowAction* FindAction(BootFlowRequest request) {
    const auto found = std::ranges::find(gActions, request, &BootFlowAction::request);
    return found != std::end(gActions) ? found : nullptr;
}

const BootFlowAction* RequestedAction() {
    // Only the platform sets it, so a copy that an operating system could have written forces nothing.
    const auto forced = ReadFirmwareValueAs<BootFlowRequest>(kTpmBootFlow).value_or(BootFlowRequest::Normal);
    return FindAction(forced != BootFlowRequest::Normal ? forced : ReadStoredBootFlow());
}

void SelectBootFlowPage(const PageName& name) {
    for (uint32_t index = 0; index < gPageList.size(); ++index) {
        const FormSetRecord* formSet = GetFormSet(gPageList[index]);
        if (formSet && formSet->formSetClass == name.formSetClass && formSet->subclass == name.subclass &&
            gPageList[index].formId == name.formId) {
            gEnterSetupRequest = true;
            gSetupStartPage = index;
            return;
        }
    }
}

void StopBootFlowMessage(EFI_EVENT, void*) {
    delete std::exchange(gMessageBox, nullptr);
    gMessageTimer.Close();
}

void ShowBootFlowMessage(const BootFlowAction& action) {
    SwitchConsoleToText();
    if (!gST->ConOut) return;
    gST->ConOut->Reset(gST->ConOut, false);
    if (const auto mode = QueryConsoleSize()) SetTextScreenSize(mode->columns, mode->rows);
    StopBootFlowMessage(nullptr, nullptr);  // An earlier message must not take this one along when it goes.
    ClearTextScreen();
    gMessageBox = OpenMessageBox({.text = action.messageToken}).release();

    if (action.messageSeconds == 0) return;
    gMessageTimer = Event::Timer(StopBootFlowMessage);
    gMessageTimer.StartOnce(action.messageSeconds * kMillisecondsPerSecond);
}

}  // namespace

EFI_STATUS RunBootFlowAction() {
    const BootFlowAction* action = RequestedAction();
    return action ? RunBootFlowAction(*action) : EFI_SUCCESS;
}

EFI_STATUS RunBootFlowAction(const BootFlowAction& action) {
    const EFI_STATUS status = action.handler ? action.handler() : EFI_SUCCESS;
    if (action.messageToken != 0) ShowBootFlowMessage(action);
    if (action.page) SelectBootFlowPage(*action.page);
    if (action.stopWaiting) {
        gEnterSetupRequest = false;
        return EFI_NOT_STARTED;
    }
    return action.stayInSetup ? EFI_UNSUPPORTED : status;
}

EFI_STATUS RunBootFlowFallback() {
    const BootFlowAction* action = RequestedAction();
    if (!action) return EFI_SUCCESS;
    if (action->page) {
        SelectBootFlowPage(*action->page);
        return EFI_NOT_STARTED;
    }
    if (action->defaultPath) {
        BootFilePath(kRemovableMediaFile);
        SignalEngineEvent(kShellFallbackSignalGuid);
        BootFvFile(kShellApplicationFile);
    }
    return action->retry ? EFI_NOT_STARTED : EFI_UNSUPPORTED;
}

void SetRegisteredKeyHandler(BootFlowHandler handler) { FindAction(BootFlowRequest::RegisteredKey)->handler = handler; }
