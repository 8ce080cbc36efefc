// What each boot-flow request means: a page to open, a routine to run, and what to try when nothing boots.
#pragma once

#include <optional>

#include "uefi/vendor/post_services.h"

using BootFlowHandler = EFI_STATUS (*)();

// A page goes by the class and subclass of its form set and by its form id.
struct PageName {
    uint16_t formSetClass;
    uint16_t subclass;
    uint16_t formId;
};

struct BootFlowAction {
    BootFlowRequest request;
    std::optional<PageName> page = {};
    uint16_t messageToken = 0;
    uint16_t messageSeconds = 0;  // 0 leaves the message up.
    bool stayInSetup = false;
    bool retry = false;        // When nothing boots: start over.
    bool defaultPath = false;  // When nothing boots: try the removable-media file, then the shell.
    bool stopWaiting = false;
    BootFlowHandler handler = nullptr;
};

// The page that a boot-flow request asked for; the front end shows it even if it is hidden.
extern uint32_t gSetupStartPage;

// Carries out the request in BootFlow or TPMBootFlow. EFI_UNSUPPORTED: stay in setup. EFI_NOT_STARTED: skip the wait.
EFI_STATUS RunBootFlowAction();
EFI_STATUS RunBootFlowAction(const BootFlowAction& action);

// For when no option boots. EFI_NOT_STARTED: keep trying.
EFI_STATUS RunBootFlowFallback();

// Sets what the request of a registered key runs.
void SetRegisteredKeyHandler(BootFlowHandler handler);
