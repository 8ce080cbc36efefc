#include "frontend/tools/boot_menu.h"

#include <algorithm>

#include "engine/boot/options/boot_now.h"
#include "frontend/dialogs/message_box.h"
#include "frontend/pages/page_manager.h"
#include "frontend/session/launch.h"
#include "frontend/tools/list_popup.h"

namespace {

PageNode* gBootMenu = nullptr;
std::vector<uint16_t> gListedEntries;  // The boot-now entry behind each row.

void OnBootMenuSelect(WidgetBinding&, NodeEvent event) {
    // The entries are listed anew whenever the menu opens; a row beyond them is not one of ours.
    if (event.action == NodeAction::Activated && event.value < gListedEntries.size()) {
        BootEntryFromSetup(gListedEntries[event.value]);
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
    BuildListPopup(gBootMenu, Str::BootOverrideTitle, std::move(names), OnBootMenuSelect, ClosePopupPage);
    ShowPage(gBootMenu);
}

void ClosePopupPage() { ShowPage(gCurrentPage); }
