#include "engine/forms/action_requests.h"

#include "engine/boot_flow.h"
#include "engine/forms/form_sets.h"
#include "engine/forms/options.h"
#include "engine/front_end.h"
#include "engine/hii_strings.h"
#include "engine/post_services.h"
#include "engine/values/changes.h"
#include "engine/values/variables.h"
#include "uefi/base/format.h"

namespace {

// The questions with a value on a page and on every page that can be reached from it.
std::vector<const ControlRecord*> QuestionsFrom(uint16_t firstPage) {
    std::vector<const ControlRecord*> questions;
    std::vector<bool> visited(gPageList.size());
    for (std::vector<uint16_t> pending{firstPage}; !pending.empty();) {
        const PageRecord* page = GetPageRecord(pending.back());
        pending.pop_back();
        if (!page || !page->IsLive() || visited[page->number]) continue;
        visited[page->number] = true;
        for (const ControlRecord* control : page->controls) {
            if (control->type == ControlType::PageLink || control->type == ControlType::MenuLink) {
                pending.push_back(control->destinationPage);
            } else if (GetValueSize(*control) != 0 && control->variableIndex < gVariableList.size()) {
                questions.push_back(control);
            }
        }
    }
    return questions;
}

std::optional<MutableByteView> FieldOf(const ControlRecord& question, Bytes& variable) {
    return Slice(MutableByteView{variable}, GetStorageOffset(question), GetValueSize(question));
}

// A driver that refuses what a page submits keeps the user on that page, with the edits.
bool SubmitOrReport(uint16_t pageNumber) {
    if (!EFI_ERROR(SubmitPageValues(pageNumber))) return true;
    if (const PageRecord* page = GetPageRecord(pageNumber)) ReportUnsavedFormSet(page->hiiHandle);
    return false;
}

}  // namespace

void ReportUnsavedFormSet(EFI_HII_HANDLE handle) {
    const auto tokens = GetFormSetTitleTokens(handle);
    const std::u16string title = tokens ? HiiText(handle, tokens->title) : u"";
    ShowEngineMessage(EngineText(Str::Error),
                      title.empty() ? EngineText(Str::SaveFailed) : Format(EngineText(Str::FormSetSaveFailed), title));
}

EFI_STATUS SubmitPageValues(uint16_t page) {
    EFI_STATUS result = EFI_SUCCESS;
    for (const ControlRecord* question : QuestionsFrom(page)) {
        const uint32_t index = question->variableIndex;
        if (gVariableList[index].flags & VariableFlag::kNeverWritten) continue;
        Bytes stored = ReadSetupVariable(index);
        if (stored.empty()) return EFI_NOT_FOUND;
        const auto field = FieldOf(*question, stored);
        if (!field || EFI_ERROR(ReadCacheBytes(gVariableCache, index, GetStorageOffset(*question), *field))) continue;
        const EFI_STATUS status = WriteToStorage(index, stored);
        if (!EFI_ERROR(result)) result = status;
    }
    return result;
}

void DiscardPageValues(uint16_t page) {
    for (const ControlRecord* question : QuestionsFrom(page)) {
        const uint32_t index = question->variableIndex;
        // A driver that lets nobody read its store, or that filled it in as its forms opened, gets back what setup
        // loaded or saved last.
        Bytes stored = WasSetAsFormsOpened(index) ? Bytes{} : ReadSetupVariable(index);
        if (stored.empty()) stored = LoadedValue(index);
        if (const auto field = FieldOf(*question, stored)) {
            WriteCacheBytes(gVariableCache, index, GetStorageOffset(*question), *field);
        }
    }
}

void ProcessBrowserActionRequest(EFI_BROWSER_ACTION_REQUEST request) {
    if (!gSetupActive) return;  // The forms are also opened on the way to a boot, with no page on the screen.
    switch (request) {
        case EFI_BROWSER_ACTION_REQUEST_RESET: return ConfirmResetWithoutSaving();
        case EFI_BROWSER_ACTION_REQUEST_SUBMIT: return ConfirmSaveAndExit();
        case EFI_BROWSER_ACTION_REQUEST_EXIT: return ConfirmExitWithoutSaving();
        case EFI_BROWSER_ACTION_REQUEST_FORM_SUBMIT_EXIT:
        case EFI_BROWSER_ACTION_REQUEST_FORM_APPLY:
            if (!SubmitOrReport(FrontEndCurrentPage())) return;
            break;
        case EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD_EXIT:
        case EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD: DiscardPageValues(FrontEndCurrentPage()); break;
    }
    if (request == EFI_BROWSER_ACTION_REQUEST_FORM_SUBMIT_EXIT ||
        request == EFI_BROWSER_ACTION_REQUEST_FORM_DISCARD_EXIT) {
        GoBackOrConfirmExit();
    }
}
