#include "engine/text/browser/special_controls.h"

#include "engine/boot/options/boot_options.h"
#include "engine/boot/options/launch.h"
#include "engine/boot/security/drive_security.h"
#include "engine/boot_flow.h"
#include "engine/driver_health.h"
#include "engine/forms/callbacks.h"
#include "engine/forms/conditions.h"
#include "engine/front_end.h"
#include "engine/text/browser/application.h"
#include "engine/text/browser/services.h"
#include "engine/text/message_record.h"
#include "engine/values/changes.h"

namespace {

constexpr char16_t kPathSeparator = u'|';

enum class BootClearance { Granted, SavedInstead, Refused };

// A change that needs a reset must not be followed by a boot.
BootClearance PrepareBootFromSetup() {
    if (gResetRequired) {
        gApplication->exit = SaveChangesConfirmed();
        return BootClearance::SavedInstead;
    }
    if (gStayInSetup) return BootClearance::Refused;
    gApplication->consoleReset = true;
    if (auto* console = gST->ConOut) {
        console->EnableCursor(console, false);
        console->SetAttribute(console, kHighlightAttribute);
        console->ClearScreen(console);
    }
    return BootClearance::Granted;
}

bool BootAnyFile(const SpecialVariable& special) {
    if (special.flags & SpecialFlag::kBootsFvFile && !EFI_ERROR(BootFvFile(special.guid))) return true;
    if (!(special.flags & SpecialFlag::kBootsFilePath)) return false;
    for (std::u16string_view paths = special.paths; !paths.empty();) {
        const std::u16string_view path = paths.substr(0, paths.find(kPathSeparator));
        if (!EFI_ERROR(BootFilePath(path))) return true;
        paths.remove_prefix(std::min(path.size() + 1, paths.size()));
    }
    return false;
}

bool BootFile(const SpecialVariable& special) {
    SavedTextScreen screen = SaveTextScreen();
    const BootClearance clearance = PrepareBootFromSetup();
    if (clearance != BootClearance::Granted) return clearance == BootClearance::SavedInstead;
    const bool booted = BootAnyFile(special);
    SetTextLayoutMetrics();
    if (booted) return true;
    RestoreTextScreen(std::move(screen));
    ShowMessageRecord({Str::Warning, Str::ShellNotLaunched}, MessageBoxType::Ok);
    return false;
}

void BootEntry(uint16_t entry) {
    if (PrepareBootFromSetup() != BootClearance::Granted) return;
    BootBootNowEntry(entry);
    SetTextLayoutMetrics();
}

void RunExitAction(uint16_t code) {
    for (const ExitActionEntry& entry : ExitActionTable()) {
        if (entry.code == code) return entry.handler();
    }
}

void ShowLegacyGroup(uint16_t group) {
    SelectLegacyGroup(group);
    PublishLegacyMemberCount();
}

void ShowDrive(uint16_t drive) {
    auto state = ReadAt<DriveSecurityState>(CopyCacheEntry(VariableIndex::kDriveSecurity));
    if (!state) return;
    ReadDriveSecurityStatus(*state, drive);
    WriteVariableField(VariableIndex::kDriveSecurity, 0, BytesOf(*state));
}

}  // namespace

bool DispatchSpecialControl(ControlRecord& link) {
    const auto condition = FindSpecialCondition(link);
    if (!condition || !gApplication) return false;
    const SpecialVariable& special = *condition->record;
    const uint16_t value = condition->value;
    if (!(special.flags & SpecialFlag::kActs)) {
        return special.flags & (SpecialFlag::kBootsFvFile | SpecialFlag::kBootsFilePath) && BootFile(special);
    }
    switch (special.kind) {
        case SpecialKind::BootOptions: BootEntry(value); return true;
        case SpecialKind::ExitAction: RunExitAction(value); return true;
        case SpecialKind::LinkTable: NotifyDriverChanged(link.hiiHandle, value, &special); break;
        case SpecialKind::LegacyGroups: ShowLegacyGroup(value); break;
        case SpecialKind::SecuredDrives: ShowDrive(value); break;
        case SpecialKind::DriverHealth: SaveDriverHealthCount(value); break;
        case SpecialKind::ControllerHealth: ProcessDriverHealthItem(link, value); break;
        default: break;
    }
    return false;
}
