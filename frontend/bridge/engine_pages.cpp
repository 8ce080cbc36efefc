#include "frontend/bridge/engine_pages.h"

#include "engine/forms/records.h"
#include "engine/front_end.h"
#include "engine/hii_strings.h"
#include "engine/values/variables.h"
#include "frontend/advanced/tabs.h"
#include "frontend/bridge/refresh.h"
#include "frontend/dialogs/confirm_box.h"
#include "frontend/pages/page_manager.h"
#include "uefi/vendor/setup_variable.h"

namespace {

std::u16string TitleOf(const PageRecord* page) { return page ? HiiText(page->hiiHandle, page->title) : u""; }

bool IsSubPage(const PageRecord& page) { return page.parent > kRootPageNumber; }

}  // namespace

PageRecord* FindPageByKey(uint16_t formId) { return FindPageByFormId(formId, kSetupFormSetGuid); }

PageRecord* FindPageByFormId(uint16_t formId, const EFI_GUID& formSet) {
    for (PageRecord& page : gPageList) {
        const FormSetRecord* owner = GetFormSet(page);
        if (page.IsLive() && page.formId == formId && (!owner || owner->guid == formSet)) return &page;
    }
    return nullptr;
}

bool IsDeleteOptionQuestion(const ControlRecord& control) {
    return control.variableIndex == VariableIndex::kDeleteBootOption ||
           control.variableIndex == VariableIndex::kDeleteDriverOption;
}

// Pages opened from the favourites hang below that tab, with only the levels that the user has passed.
std::u16string BuildPagePathTitle(uint16_t pageNumber) {
    const PageRecord* page = pageNumber == 0 ? nullptr : GetPageRecord(pageNumber);
    const size_t levels = gTreeNavigation ? gTreeBackDepth : gPageList.size();  // Forms may link in a circle.
    std::u16string path;
    for (size_t level = 0; page && IsSubPage(*page) && level < levels; ++level) {
        path.insert(0, u"\\" + TitleOf(page));
        page = GetPageRecord(page->parent);
    }
    return TitleOf(gTreeNavigation ? FindPageByKey(kFavouritesFormId) : page) + path;
}

void ShowEnginePage(PageNode& page) {
    ReevaluatePageRows(&page);
    gCurrentPage = gAdvancedPage;
    ShowPage(gAdvancedPage);
    SwitchToTab(page.model.pageNumber);
}

void ShowEnginePageByKey(uint16_t pageNumber) {
    if (PageNode* page = FindTabNode(pageNumber)) return ShowEnginePage(*page);
    SwitchToTab(pageNumber);
}

EFI_STATUS GoBackOrConfirmExit() {
    const PageRecord* page = gCurrentTabPage ? gCurrentTabPage->model.page : nullptr;
    if (!page) return EFI_INVALID_PARAMETER;
    if (IsSubPage(*page)) {
        gTreeBackStep = TreeStep::Back;
        ShowEnginePageByKey(page->parent);
        return EFI_INVALID_PARAMETER;
    }
    ConfirmLeaveAdvancedMode();
    return EFI_SUCCESS;
}

void StepBackOrAskToExit() {
    const PageRecord* page = gCurrentTabPage ? gCurrentTabPage->model.page : nullptr;
    const bool cameFromFavourites = gTreeNavigation && gTreeBackDepth == 1;
    if (page && (cameFromFavourites || IsSubPage(*page))) return SwitchToParentPage(*page);
    ConfirmExitWithoutSaving();
}
