#include "frontend/session/exit_actions.h"

#include "engine/boot/options/boot_order.h"
#include "engine/boot/options/commit.h"
#include "engine/boot/options/launch.h"
#include "engine/forms/action_requests.h"
#include "engine/front_end.h"
#include "engine/hii_strings.h"
#include "engine/hooks.h"
#include "engine/values/changes.h"
#include "engine/values/defaults.h"
#include "engine/values/variables.h"
#include "frontend/board_info/tuning_mode.h"
#include "frontend/bridge/edited_values.h"
#include "frontend/bridge/refresh.h"
#include "frontend/dashboard/brisk_page.h"
#include "frontend/dialogs/message_box.h"
#include "frontend/dialogs/password_panel.h"
#include "frontend/dialogs/save_review.h"
#include "frontend/front_page/boot_panels.h"
#include "frontend/front_page/front_page.h"
#include "frontend/pages/page_manager.h"
#include "frontend/session/launch.h"
#include "frontend/session/session.h"
#include "frontend/tools/hosted_window.h"
#include "frontend/updater.h"
#include "uefi/base/format.h"
#include "uefi/base/text.h"

namespace {

constexpr uint8_t kOpenUpdaterCode = 0x27;

constexpr ExitActionEntry Entry(ConfirmAction action, void (*handler)()) {
    return {static_cast<uint8_t>(action), handler};
}

constexpr ExitActionEntry kExitActions[] = {
    {kOpenUpdaterCode, BriskFlash_ExitAction},
    Entry(ConfirmAction::SaveAndExit, ConfirmSaveAndExit),
    Entry(ConfirmAction::ExitWithoutSaving, ConfirmExitWithoutSaving),
    Entry(ConfirmAction::SaveAndReset, OpenSaveReview),
    Entry(ConfirmAction::ResetWithoutSaving, ConfirmResetWithoutSaving),
    Entry(ConfirmAction::SaveValues, ConfirmSaveValues),
    Entry(ConfirmAction::LoadPrevious, ConfirmLoadPrevious),
    Entry(ConfirmAction::LoadDefaults, ConfirmLoadDefaults),
    Entry(ConfirmAction::SaveUserDefaults, ConfirmSaveUserDefaults),
    Entry(ConfirmAction::RestoreUserDefaults, ConfirmRestoreUserDefaults),
};

std::string gLanguageAtLastSave;

void ReportFailedSave() { ShowMessageByIds(Str::Error, Str::SaveFailed, MessageBoxType::Ok); }

bool CommitOrExplain() {
    const EFI_STATUS status = CommitSetupChanges();
    // A form that refuses has shown its own message.
    if (EFI_ERROR(status) && status != EFI_ABORTED) {
        const EFI_HII_HANDLE refused = RefusedFormSet();
        refused ? ReportUnsavedFormSet(refused) : ReportFailedSave();
    }
    return !EFI_ERROR(status);
}

void SaveAndLeave(bool reset) {
    RefusedParts refused;
    if (!SaveEverything(refused)) return ShowCurrentPage();
    gResetRequired |= reset;
    LeaveUnlessRefused(refused);
}

void SaveValues() {
    if (CommitOrExplain()) {
        RememberSavedLanguage();
        gChangesSaved = true;
    }
    ShowCurrentPage();
}

// A reset that an earlier save has made necessary stays due.
void DiscardEdits() {
    if (!gChangesSaved) gResetRequired = false;
    DiscardChanges();
    AdoptStoredLanguage();
    gEditedBootOrder.clear();
    gChangesSaved = false;
}

void DiscardGuiState() {
    if (IsHostedWindowVisible()) HideHostedWindowView();
    gCurrentLanguageCode = gLanguageAtLastSave;
    RefreshBriskPanels();
}

void LoadPreviousValues() {
    DiscardChanges();
    RememberOcSettings();
    gEditedBootOrder.clear();
    if (const std::string saved = AsciiField(SavedLanguage()); !saved.empty()) gCurrentLanguageCode = saved;
    RefreshBriskPanels();
}

void LoadOptimizedDefaults() {
    CallLoadDefaultsHook(gStdDefaultsCache);
    RememberOcSettings();
    gEditedBootOrder.clear();
    if (IsOnDashboard()) ReloadDashboardAfterDefaults();
    RefreshOpenPanels();
}

// The edited order has no numbers for disabled options, so it takes the road of a save.
void WriteEditedBootOrder() {
    if (gEditedBootOrder.empty()) return;
    WriteCacheBytes(gVariableCache, VariableIndex::kBootOrder, 0, BytesOfElements(std::exchange(gEditedBootOrder, {})));
    if (EFI_ERROR(CommitBootOrder())) return ReportFailedSave();
    RefreshCacheEntry(VariableIndex::kBootOrder);
}

}  // namespace

bool IsOnDashboard() { return gCurrentPage && gCurrentPage == gBriskPage; }

std::span<const ExitActionEntry> ExitActionTable() { return kExitActions; }

void RememberSavedLanguage() { gLanguageAtLastSave = gCurrentLanguageCode; }

void RefusedParts::Note(Str part, EFI_STATUS status) {
    if (EFI_ERROR(status)) parts_.push_back(part);
}

bool RefusedParts::Report() const {
    if (parts_.empty()) return true;
    std::u16string names;
    for (const Str part : parts_) names += (names.empty() ? u"" : u"\n") + EngineText(part);
    ShowMessageById(Str::Error, Format(EngineText(Str::PartsNotSaved), names), MessageBoxType::Ok);
    return false;
}

bool SaveEverything(RefusedParts& refused) {
    if (IsOnDashboard()) StoreDashboardEdits();
    if (!CommitOrExplain()) return false;
    refused.Note(Str::PanelOrderPart, SaveFrontPageLayout());
    return true;
}

void LeaveUnlessRefused(const RefusedParts& refused) {
    if (refused.Report()) return QuitSession();
    // The settings are stored, so a reset is due even when the visit ends without another save.
    gChangesSaved = true;
    ShowCurrentPage();
}

void RunConfirmedAction(ConfirmAction action) {
    switch (action) {
        case ConfirmAction::SaveAndExit: return SaveAndLeave(false);
        case ConfirmAction::SaveAndReset: return SaveAndLeave(true);
        case ConfirmAction::SaveValues: return SaveValues();
        case ConfirmAction::ExitWithoutSaving: DiscardEdits(); return QuitSession();
        case ConfirmAction::ResetWithoutSaving:
            gResetRequired = true;
            gChangesSaved = false;
            return QuitSession();
        case ConfirmAction::LeaveAdvancedMode:
            DiscardEdits();
            DiscardGuiState();
            return EnterPage(gFrontPage);
        case ConfirmAction::LoadPrevious: LoadPreviousValues(); return ShowCurrentPageWithAdvancedFocus();
        case ConfirmAction::LoadDefaults: LoadOptimizedDefaults(); return ShowCurrentPageWithAdvancedFocus();
        case ConfirmAction::SaveUserDefaults:
            EFI_ERROR(SaveUserDefaults()) ? ReportFailedSave() : RememberSavedLanguage();
            return ShowCurrentPage();
        case ConfirmAction::RestoreUserDefaults:
            RestoreUserDefaults();
            RememberOcSettings();
            RefreshOpenPanels();
            return ShowCurrentPageWithAdvancedFocus();
        case ConfirmAction::WriteBootOrder: WriteEditedBootOrder(); return EnterPage(gFrontPage);
        case ConfirmAction::LeaveBbsMenu: return ShowPage(gFrontPage);
        case ConfirmAction::ClearPassword: return ClearConfirmedPassword();
        case ConfirmAction::RetryPassword: return ReopenPasswordPanel();
        case ConfirmAction::Information:
        case ConfirmAction::NothingToSelect:
        case ConfirmAction::Notice:
        case ConfirmAction::LineLimit: return ShowCurrentPage();
        case ConfirmAction::LaunchShell: return LaunchShellFromSetup(kRemovableMediaFile);
    }
}

void CancelConfirmedAction(ConfirmAction action) {
    switch (action) {
        case ConfirmAction::WriteBootOrder: return ShowPage(gBootPriorityPanel);
        case ConfirmAction::LeaveBbsMenu: return ShowPage(gBbsMenuPanel);
        case ConfirmAction::ClearPassword: return ReopenPasswordPanel();
        case ConfirmAction::LaunchShell: return EnterPage(gFrontPage);
        default: return ShowCurrentPage();
    }
}
