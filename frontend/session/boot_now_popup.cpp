#include "frontend/session/boot_now_popup.h"

#include "engine/boot/options/boot_now.h"
#include "engine/boot_flow.h"
#include "engine/hii_strings.h"
#include "engine/hooks.h"
#include "engine/text/string_helpers.h"
#include "frontend/dialogs/modal.h"
#include "frontend/dialogs/selection_dialog.h"
#include "frontend/session/launch.h"

namespace {

constexpr uint16_t Token(Str id) { return static_cast<uint16_t>(id); }

void RunGuiBootNowMenu() {
    gBootNowChoice = 0;
    if (gBootNowList.size() >= UINT16_MAX) return;
    std::vector<MenuItem> items;
    const std::vector<BootNowTarget> targets = ListBootNowEntries();
    for (const BootNowEntry& entry : gBootNowList) {
        const bool offered =
            entry.name && !(entry.index < targets.size() && IsBootNowTargetDisabled(targets[entry.index]));
        items.push_back({.label = offered ? SetStringInAllLanguages(gEngineHiiHandle, *entry.name) : kNotOfferedToken});
    }
    items.push_back({.label = Token(Str::EnterSetup)});

    uint16_t chosen = 0;
    const EFI_STATUS status = GuiSelectionMenu(gEngineHiiHandle, Token(Str::SelectBootDevice), Token(Str::BootMenuHelp),
                                               items.data(), static_cast<uint16_t>(items.size()), &chosen);
    if (EFI_ERROR(status)) {
        InvokeHook(HookId::ProceedToBoot);
    } else if (chosen == gBootNowList.size()) {
        gEnterSetupRequest = true;
    } else {
        gBootNowChoice = chosen;
    }
}

}  // namespace

void ShowBootPopupFromGui() {
    BuildBootNowList();
    RunGuiBootNowMenu();
    RunProgressPass();  // Takes the menu off the screen.
    const ScreenLoan loan;
    InvokeHook(HookId::BootNowSelect);
}
