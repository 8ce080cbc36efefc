// Links that act: they boot, launch a program, ask an exit question, or choose the subject of the page they open.
#include "engine/boot/options/boot_options.h"
#include "engine/boot/options/launch.h"
#include "engine/boot/security/drive_security.h"
#include "engine/boot_flow.h"
#include "engine/driver_health.h"
#include "engine/forms/callbacks.h"
#include "engine/forms/conditions.h"
#include "engine/front_end.h"
#include "engine/values/changes.h"
#include "engine/values/variables.h"
#include "frontend/bridge/event_handler.h"
#include "frontend/dialogs/confirm_box.h"
#include "frontend/pages/node_widgets.h"
#include "frontend/pages/page_manager.h"
#include "frontend/session/launch.h"

namespace {

void RunExitAction(uint16_t code) {
    for (const ExitActionEntry& entry : ExitActionTable()) {
        if (entry.code == static_cast<uint8_t>(code)) return entry.handler();
    }
}

void ChooseLegacyGroup(uint16_t group) {
    SelectLegacyGroup(group);
    PublishLegacyMemberCount();
}

void ChooseSecuredDrive(uint16_t drive) {
    UpdateDriveSecurityVariable(drive);
    RefreshDriveSecurityPage();
}

// Nothing may start on settings that wait for a reset.
void BootEntry(uint16_t entry) {
    if (gResetRequired) return ConfirmSaveAndReset();
    if (!gStayInSetup) BootEntryFromSetup(entry);
}

bool ActOnElement(ControlRecord& link, const SpecialCondition& special) {
    switch (special.record->kind) {
        case SpecialKind::BootOptions: BootEntry(special.value); return true;
        case SpecialKind::ExitAction: RunExitAction(special.value); return true;
        case SpecialKind::LinkTable: NotifyDriverChanged(link.hiiHandle, special.value, special.record); return false;
        case SpecialKind::LegacyGroups: ChooseLegacyGroup(special.value); return false;
        case SpecialKind::SecuredDrives: ChooseSecuredDrive(special.value); return false;
        case SpecialKind::DriverHealth: SaveDriverHealthCount(special.value); return false;
        case SpecialKind::ControllerHealth: ProcessDriverHealthItem(link, special.value); return false;
        default: return false;
    }
}

bool StartProgram(const SpecialVariable& program) {
    const ScreenLoan loan;
    if (program.flags & SpecialFlag::kBootsFvFile && !EFI_ERROR(BootFvFile(program.guid))) return true;
    if (!(program.flags & SpecialFlag::kBootsFilePath)) return false;
    for (std::u16string_view paths = program.paths; !paths.empty();) {
        const size_t length = std::min(paths.find(u'|'), paths.size());
        if (length > 0 && !EFI_ERROR(BootFilePath(paths.substr(0, length)))) return true;
        paths.remove_prefix(std::min(length + 1, paths.size()));
    }
    return false;
}

bool LaunchProgram(const SpecialVariable& program) {
    if (gResetRequired) {
        ConfirmSaveAndReset();
        return true;
    }
    if (gStayInSetup) return false;
    const bool started = StartProgram(program);
    if (gCurrentPage) RedrawNodeTree(*gCurrentPage);
    ShowCurrentPage();
    if (!started) OpenConfirmBox(Str::Warning, Str::ShellNotLaunched, ConfirmAction::Information);
    return true;
}

}  // namespace

bool HandleSubmenuLink(ControlRecord& link) {
    const auto special = FindSpecialCondition(link);
    if (!special) return false;
    const uint32_t flags = special->record->flags;
    if (flags & SpecialFlag::kActs) return ActOnElement(link, *special);
    return flags & (SpecialFlag::kBootsFvFile | SpecialFlag::kBootsFilePath) && LaunchProgram(*special->record);
}
