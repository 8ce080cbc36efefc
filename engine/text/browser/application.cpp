#include "engine/text/browser/application.h"

#include "engine/text/browser/hot_keys.h"
#include "engine/text/browser/services.h"

ApplicationObject* gApplication = nullptr;
bool gBrowserDrainActive = false;

EFI_STATUS ApplicationObject::Initialize() {
    if (gPageList.empty()) return EFI_OUT_OF_RESOURCES;
    UpdatePages();
    return EFI_SUCCESS;
}

void ApplicationObject::UpdatePages() {
    const bool hadPage = CurrentPage() != nullptr;
    pages_.resize(gPageList.size());
    for (size_t index = 0; index < pages_.size(); ++index) {
        const PageRecord& record = gPageList[index];
        std::shared_ptr<PageObject>& page = pages_[index];
        if (page ? page->Shows(record) : !record.IsLive()) continue;
        const auto focus = page ? page->ControlList().FocusedIndex() : std::nullopt;
        page = record.IsLive() ? std::make_shared<PageObject>(record) : nullptr;
        if (page && focus) page->ControlList().FocusControl(*focus);
        redraw = true;
    }
    if (hadPage && !CurrentPage()) LeaveLostPage();
}

void ApplicationObject::LeaveLostPage() {
    if (const PageRecord* lost = GetPageRecord(currentPage)) ShowPage(lost->parent, PageChange::PageLink);
    for (size_t index = 0; index < pages_.size() && !CurrentPage(); ++index) ShowPage(index, PageChange::PageLink);
}

void ApplicationObject::ShowPage(size_t index, PageChange how) {
    if (!Page(index)) return;
    currentPage = static_cast<uint32_t>(index);
    change = how;
    redraw = true;
}

EFI_STATUS ApplicationObject::HandleAction(Action& action) {
    if (HandleHotKey(action) || HandleHotClick(*this, action)) {
        action.Clear();
        return EFI_SUCCESS;
    }
    const KeyRecord* key = action.Key();
    return key && (key->IsLockKey() || key->IsEmpty()) ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

PageObject* CurrentBrowserPage() { return gApplication ? gApplication->CurrentPage() : nullptr; }

ControlObject* FindPageControl(ControlType type, EFI_HII_HANDLE handle, uint16_t questionId) {
    PageObject* page = CurrentBrowserPage();
    if (!page) return nullptr;
    for (const auto& control : page->ControlList().Controls()) {
        const ControlRecord& record = control->Record();
        if (record.type == type && record.hiiHandle == handle && record.questionId == questionId) return control.get();
    }
    return nullptr;
}

bool PageBrowserExists() { return gApplication != nullptr; }

const PageRecord* PageBrowserCurrentPage() {
    return CurrentBrowserPage() ? GetPageRecord(gApplication->currentPage) : nullptr;
}

void RedrawPageBrowser() {
    if (gApplication) gApplication->redraw = true;
}

void AbandonPageBrowserEdit() {
    RedrawPageBrowser();
    PageObject* page = CurrentBrowserPage();
    if (ControlObject* control = page ? page->ControlList().FocusedControl() : nullptr) control->AbandonEdit();
}

void ShutDownPageBrowser(bool nested) {
    if (!nested) delete std::exchange(gApplication, nullptr);
    if (gApplication) gApplication->exit = false;
}
