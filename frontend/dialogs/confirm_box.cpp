#include "frontend/dialogs/confirm_box.h"

#include "engine/front_end.h"
#include "engine/hii_strings.h"
#include "frontend/dialogs/question_box.h"
#include "frontend/pages/page_manager.h"
#include "frontend/pages/page_template.h"
#include "frontend/session/exit_actions.h"
#include "gui/widgets/widget_host.h"

namespace {

PageNode* gConfirmBox = nullptr;

template <void (*kAnswer)(ConfirmAction)>
void CloseAndAnswer(WidgetBinding& button) {
    FreeNodeTree(gConfirmBox);
    kAnswer(ConfirmAction{button.payload.number});
}

}  // namespace

void OpenConfirmBox(Str title, Str text, ConfirmAction action) {
    BuildQuestionBox(gConfirmBox, {.title = EngineText(title),
                                   .text = EngineText(text),
                                   .onOk = CloseAndAnswer<RunConfirmedAction>,
                                   .onCancel = CloseAndAnswer<CancelConfirmedAction>,
                                   .number = static_cast<uint32_t>(action)});
    ShowPage(gConfirmBox);
}

void ConfirmSaveAndExit() {
    OpenConfirmBox(Str::SaveAndExitTitle, Str::SaveAndExitQuestion, ConfirmAction::SaveAndExit);
}

void ConfirmSaveAndReset() {
    OpenConfirmBox(Str::SaveAndResetTitle, Str::SaveAndResetQuestion, ConfirmAction::SaveAndReset);
}

void ConfirmSaveValues() { OpenConfirmBox(Str::SaveValuesTitle, Str::SaveValuesQuestion, ConfirmAction::SaveValues); }

void ConfirmExitWithoutSaving() {
    OpenConfirmBox(Str::ExitWithoutSavingTitle, Str::ExitWithoutSavingQuestion, ConfirmAction::ExitWithoutSaving);
}

void ConfirmLeaveAdvancedMode() {
    OpenConfirmBox(Str::ExitWithoutSavingTitle, Str::ExitWithoutSavingQuestion, ConfirmAction::LeaveAdvancedMode);
}

void ConfirmResetWithoutSaving() {
    OpenConfirmBox(Str::ResetWithoutSavingTitle, Str::ResetWithoutSavingQuestion, ConfirmAction::ResetWithoutSaving);
}

void ConfirmLoadPrevious() {
    OpenConfirmBox(Str::LoadPreviousTitle, Str::LoadPreviousQuestion, ConfirmAction::LoadPrevious);
}

void ConfirmLoadDefaults() {
    OpenConfirmBox(Str::LoadDefaultsTitle, Str::LoadDefaultsQuestion, ConfirmAction::LoadDefaults);
}

void ConfirmSaveUserDefaults() {
    OpenConfirmBox(Str::SaveUserDefaultsTitle, Str::SaveValuesQuestion, ConfirmAction::SaveUserDefaults);
}

void ConfirmRestoreUserDefaults() {
    OpenConfirmBox(Str::RestoreUserDefaultsTitle, Str::RestoreUserDefaultsQuestion, ConfirmAction::RestoreUserDefaults);
}

void ConfirmWriteBootOrder() {
    OpenConfirmBox(Str::SaveAndExitTitle, Str::SaveAndExitQuestion, ConfirmAction::WriteBootOrder);
}

void ConfirmLeaveBbsMenu() {
    OpenConfirmBox(Str::SaveAndExitTitle, Str::SaveAndExitQuestion, ConfirmAction::LeaveBbsMenu);
}

void ShowLineLimitWarning() { OpenConfirmBox(Str::LineLimitTitle, Str::LineLimitText, ConfirmAction::LineLimit); }
