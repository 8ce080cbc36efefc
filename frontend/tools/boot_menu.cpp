#include "frontend/tools/boot_menu.h"

#include <algorithm>
#include <utility>

#include "engine/boot/options/boot_now.h"
#include "frontend/dialogs/message_box.h"
#include "frontend/dialogs/modal.h"
#include "frontend/pages/page_manager.h"
#include "frontend/pages/page_template.h"
#include "frontend/session/launch.h"
#include "frontend/tools/list_popup.h"

namespace {

PageNode* gBootMenu = nullptr;
std::vector<uint16_t> gListedEntries;  // The boot-now entry behind each row.

// With thousands of boot options the menu holds as many names, so it lets them go as it closes. It is freed between
// passes of the main loop, so its own handlers may close it.
void ForgetBootMenu() {
    FreeNodeTree(gBootMenu);
    std::exchange(gListedEntries, {});  // Assigning {} would keep the room.
}

// Escape closes the menu as it would a dialog.
void OnBootMenuEscape(WidgetBinding&, NodeEvent event) {
    if (event.action != NodeAction::Cancelled) return;
    CloseDialog();
    ForgetBootMenu();
}

void OnBootMenuCancel() {
    ClosePopupPage();
    ForgetBootMenu();
}

void OnBootMenuSelect(WidgetBinding& list, NodeEvent event) {
    if (event.action == NodeAction::Cancelled) return OnBootMenuEscape(list, event);
    // The entries are listed anew whenever the menu opens; a row beyond them is not one of ours.
    if (event.action == NodeAction::Activated && event.value < gListedEntries.size()) {
        BootEntryFromSetup(gListedEntries[event.value]);  // Shows the dashboard again if the entry comes back.
        ForgetBootMenu();
    }
}

}  // namespace

void OpenBootMenu() {
    std::vector<std::u16string> names;
    gListedEntries.clear();
    const std::vector<BootNowTarget> targets = ListBootNowEntries();
    for (uint16_t entry = 0; entry < std::min<size_t>(CountBootNowEntries(), targets.size()); ++entry) {
        auto name = IsBootNowTargetDisabled(targets[entry]) ? std::nullopt : BootNowEntryName(targets[entry]);
        if (!name) continue;
        names.push_back(std::move(*name));
        gListedEntries.push_back(entry);
    }
    if (names.empty()) {
        ShowMessageByIds(Str::BootOverrideTitle, Str::NoBootDevice, MessageBoxType::Ok);
        return;
    }
    BuildListPopup(gBootMenu, Str::BootOverrideTitle, std::move(names), OnBootMenuSelect, OnBootMenuCancel,
                   OnBootMenuEscape);
    ShowPage(gBootMenu);
}

void ClosePopupPage() { ShowPage(gCurrentPage); }
