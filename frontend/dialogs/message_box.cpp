#include "frontend/dialogs/message_box.h"

#include "engine/forms/records.h"
#include "engine/front_end.h"
#include "engine/hii_strings.h"
#include "engine/text/message_record.h"
#include "frontend/bridge/engine_pages.h"
#include "frontend/bridge/refresh.h"
#include "frontend/dialogs/modal.h"
#include "frontend/dialogs/question_box.h"
#include "frontend/pages/page_manager.h"
#include "frontend/pages/page_template.h"
#include "gui/widgets/widget_host.h"
#include "uefi/base/text.h"

namespace {

// The message about a deleted option comes while the deletion is still under way.
bool PageDeletesOptions() {
    const PageRecord* page = gCurrentTabPage ? gCurrentTabPage->model.page : nullptr;
    return page && !page->controls.empty() && IsDeleteOptionQuestion(*page->controls.back());
}

// Each box keeps its own answer, in its root, so that one opened over another cannot answer for both.
void Confirm(WidgetBinding& button) {
    button.node->Root().model.payload.number = true;
    // A message often reports that settings have changed.
    if (!PageDeletesOptions()) ReevaluatePageRows(gCurrentTabPage);
    EndDialog();
}

}  // namespace

bool ShowMessageBox(std::u16string_view title, std::u16string_view text, MessageBoxType type) {
    PageNode* box = nullptr;
    BuildQuestionBox(box, {std::u16string{title}, std::u16string{text}, type, Confirm, EndDialog});
    RunDialog(box);
    const bool confirmed = box->model.payload.number;
    FreeNodeTree(box);
    return confirmed;
}

bool ShowMessageById(Str title, std::u16string_view text, MessageBoxType type) {
    return ShowMessageBox(EngineText(title), text, type);
}

bool ShowMessageByIds(Str title, Str text, MessageBoxType type) {
    return ShowMessageById(title, EngineText(text), type);
}

EFI_STATUS ShowMessageText(const char16_t* title, const char16_t* text, MessageBoxType type, uint8_t* answer) {
    const bool confirmed = ShowMessageBox(TextView(title), TextView(text), type);
    if (answer) *answer = confirmed ? kAnswerYes : kAnswerNo;
    return EFI_SUCCESS;
}

void ShowInvalidInputRange(WidgetBinding* item) {
    PageNode* const page = gShownPage;
    ShowMessageByIds(Str::Error, Str::InvalidInputRange, MessageBoxType::Ok);
    ShowPage(page, item);
}
