#include "engine/forms/records.h"

#include <algorithm>

std::deque<PageRecord> gPageList;
std::vector<VariableRecord> gVariableList;
std::vector<FormSetRecord> gFormSetList;

namespace {

const ControlRecord* QuestionOn(const PageRecord& page, uint16_t questionId) {
    const auto position = FindControlByQuestionId(page.number, questionId);
    return position ? page.controls[*position] : nullptr;
}

bool BelongsTo(const PageRecord& page, const EFI_GUID& guid) {
    const FormSetRecord* formSet = GetFormSet(page);
    return page.IsLive() && formSet && formSet->guid == guid;
}

}  // namespace

void VariableRecord::SetName(std::u16string_view text) {
    std::ranges::fill(name, u'\0');
    text.copy(name, std::size(name) - 1);
}

PageRecord* GetPageRecord(size_t page) { return page < gPageList.size() ? &gPageList[page] : nullptr; }

size_t GetPageControlCount(size_t page) { return page < gPageList.size() ? gPageList[page].controls.size() : 0; }

ControlRecord* GetPageControl(size_t page, size_t position) {
    return position < GetPageControlCount(page) ? gPageList[page].controls[position] : nullptr;
}

const FormSetRecord* GetFormSet(const PageRecord& page) {
    return page.formSetIndex < gFormSetList.size() ? &gFormSetList[page.formSetIndex] : nullptr;
}

PageRecord* FindPageByFormSet(const EFI_GUID& formSet, uint16_t formId) {
    for (PageRecord& page : gPageList) {
        if (page.formId == formId && BelongsTo(page, formSet)) return &page;
    }
    return nullptr;
}

PageRecord* FindPageByFormSetGuid(const EFI_GUID& formSet) {
    for (PageRecord& page : gPageList) {
        if (BelongsTo(page, formSet)) return &page;
    }
    return nullptr;
}

std::optional<size_t> FindControlByQuestionId(size_t page, uint16_t questionId) {
    if (page >= gPageList.size()) return std::nullopt;
    const auto& controls = gPageList[page].controls;
    for (size_t position = 0; position < controls.size(); ++position) {
        const ControlRecord& control = *controls[position];
        if (control.questionId == questionId && IsQuestion(control.ifr) && !control.ifr.Is(IfrOpcode::ResetButton)) {
            return position;
        }
    }
    return std::nullopt;
}

const ControlRecord* FindQuestion(const PageRecord& page, uint16_t questionId) {
    if (!page.IsLive()) return nullptr;
    if (const ControlRecord* question = QuestionOn(page, questionId)) return question;
    for (const PageRecord& other : gPageList) {
        if (&other == &page || other.hiiHandle != page.hiiHandle) continue;
        if (const ControlRecord* question = QuestionOn(other, questionId)) return question;
    }
    return nullptr;
}

std::optional<uint32_t> FindVariable(std::u16string_view name, const EFI_GUID& guid) {
    for (uint32_t index = 0; index < gVariableList.size(); ++index) {
        if (gVariableList[index].guid == guid && gVariableList[index].Name() == name) return index;
    }
    return std::nullopt;
}

std::optional<uint32_t> FindVariableByVarStoreId(uint16_t varStoreId, EFI_HII_HANDLE handle) {
    for (uint32_t index = 0; index < gVariableList.size(); ++index) {
        const VariableRecord& variable = gVariableList[index];
        if (variable.flags & VariableFlag::kScratch) continue;
        if (variable.hiiHandle == handle && variable.varStoreId == varStoreId) return index;
    }
    return std::nullopt;
}

uint16_t GetStorageOffset(const ControlRecord& control) {
    if (!IsQuestion(control.ifr)) return 0;
    constexpr uint32_t kHoldsOneValue = VariableFlag::kNameValue | VariableFlag::kScratch;
    const uint32_t index = control.variableIndex;
    if (index < gVariableList.size() && (gVariableList[index].flags & kHoldsOneValue)) return 0;
    return control.ifr.U16(IfrField::kVarStoreInfo);
}

uint16_t GetControlStorageWidth(const ControlRecord& control) {
    if (control.type == ControlType::Text) return sizeof(EFI_STRING_ID);
    if (control.type == ControlType::OrderedList) return control.ifr.U8(IfrField::kMaxContainers);
    return GetStorageWidth(control.ifr);
}
