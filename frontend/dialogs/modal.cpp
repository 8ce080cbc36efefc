#include "frontend/dialogs/modal.h"

#include "frontend/pages/page_manager.h"
#include "gui/framework/event_loop.h"

bool gDialogModal = false;

namespace {

struct DialogRun {
    PageNode* page;
    bool done = false;
};

DialogRun* gInnermostRun = nullptr;

void RunUntilDone(DialogRun& run) {
    DialogRun* const outer = std::exchange(gInnermostRun, &run);
    const bool wasModal = std::exchange(gDialogModal, true);
    const bool wasProgressPass = std::exchange(gProgressPass, false);
    GetEventLoop().ForgetPrimaryButton();
    while (!run.done) GetEventLoop().RunModalLoop();
    gProgressPass = wasProgressPass;
    gDialogModal = wasModal;
    gInnermostRun = outer;
    if (outer && outer->done) GetEventLoop().EndModalLoop();
}

}  // namespace

void RunDialog(PageNode* page, WidgetBinding* focus) {
    if (!page) return;
    PageNode* const before = gShownPage;
    WidgetBinding* const focusBefore = FocusedModel();

    DialogRun run{page};
    ShowPage(page, focus);
    RunUntilDone(run);

    if (page->View()) page->View()->SendToBack();
    PageNode* const back = gInnermostRun ? gInnermostRun->page : gCurrentPage ? gCurrentPage : before;
    ShowPage(back, back == before && focusBefore ? focusBefore : gCurrentFocus);
}

void EndDialog() {
    if (!gInnermostRun) return;
    gInnermostRun->done = true;
    GetEventLoop().EndModalLoop();
}

void CloseDialog() { gInnermostRun ? EndDialog() : ShowCurrentPage(); }

void RunProgressPass() {
    const bool wasModal = std::exchange(gDialogModal, true);
    const bool wasProgressPass = std::exchange(gProgressPass, true);
    GetEventLoop().ForgetPrimaryButton();
    GetEventLoop().RunModalLoop();
    gProgressPass = wasProgressPass;
    gDialogModal = wasModal;
}
