#include "engine/forms/parse/var_stores.h"

#include <algorithm>

#include "engine/hii_strings.h"
#include "engine/post_services.h"
#include "engine/values/variables.h"
#include "uefi/base/text.h"
#include "uefi/base/variable.h"

namespace {

constexpr size_t kVariableLimit = 299;
constexpr uint16_t kNoStorage = 0xFFFF;

bool IsScratch(const VariableRecord& variable) { return variable.flags & VariableFlag::kScratch; }

VariableRecord ReadDeclaration(IfrOp op) {
    VariableRecord variable;
    ByteReader in{op.From(kIfrHeaderSize)};
    if (op.Is(IfrOpcode::VarStore)) {
        variable.guid = in.Guid();
        variable.varStoreId = in.U16();
    } else {
        variable.varStoreId = in.U16();
        variable.guid = in.Guid();
        variable.flags = op.Is(IfrOpcode::VarStoreEfi) ? VariableFlag::kEfiVariable : VariableFlag::kNameValue;
    }
    if (op.Is(IfrOpcode::VarStoreNameValue)) return variable;
    if (op.Is(IfrOpcode::VarStoreEfi)) variable.attributes = in.U32();
    variable.size = in.U16();
    variable.SetName(ToUcs2(AsciiField(in.Rest())));
    return variable;
}

}  // namespace

uint32_t AddVariableRecord(const VariableRecord& variable) {
    gVariableList.push_back(variable);
    if (!IsScratch(variable) &&
        gVariableList.size() - std::ranges::count_if(gVariableList, IsScratch) == kVariableLimit + 1) {
        ShowFatalError(Str::VariableLimitReached);
    }
    return static_cast<uint32_t>(gVariableList.size() - 1);
}

VarStoreBindings::VarStoreBindings(EFI_HII_HANDLE handle) : handle_(handle) {
    for (uint32_t index = 0; index < gVariableList.size(); ++index) {
        const VariableRecord& variable = gVariableList[index];
        if (IsScratch(variable) && variable.hiiHandle == handle)
            scratchByQuestionId_[variable.scratchQuestionId] = index;
    }
}

void VarStoreBindings::AddImplicitSetupVariable(const EFI_GUID& formSet) {
    if (FindVariable(kSetupVariableName, formSet) || FindVariable(u"setup", formSet)) return;
    VariableRecord variable{.guid = formSet, .attributes = kStoredVariable};
    variable.SetName(kSetupVariableName);
    AddVariableRecord(variable);
}

std::optional<uint32_t> VarStoreBindings::FindRecordFor(const VariableRecord& declared) const {
    for (uint32_t index = 0; index < gVariableList.size(); ++index) {
        const VariableRecord& variable = gVariableList[index];
        if (variable.guid != declared.guid || IsScratch(variable)) continue;
        if (declared.flags & VariableFlag::kNameValue) {
            // It takes the record's name away, so the record must be one that nothing else stands behind.
            const bool unused = !variable.hiiHandle && index != VariableIndex::kSetup && !IsPlainVariable(index);
            const bool own = variable.hiiHandle == handle_ && variable.varStoreId == declared.varStoreId;
            if (unused || own) return index;
        } else if (variable.Name() == declared.Name()) {
            if (variable.hiiHandle == handle_ || index == VariableIndex::kSetup || IsPlainVariable(index)) return index;
            if (!variable.hiiHandle && variable.size == declared.size) return index;
        }
    }
    return std::nullopt;
}

void VarStoreBindings::AddVarStore(IfrOp varStore) {
    VariableRecord declared = ReadDeclaration(varStore);
    declared.hiiHandle = handle_;
    const auto known = FindRecordFor(declared);
    if (known) {
        VariableRecord& variable = gVariableList[*known];
        const bool isNameValue = declared.flags & VariableFlag::kNameValue;
        // A form set that is parsed again keeps its names, or the cached values would move to other questions.
        if (isNameValue && variable.hiiHandle != handle_) variable.SetName(u"");
        if (!isNameValue) variable.size = declared.size;
        variable.hiiHandle = handle_;
        variable.flags = declared.flags;
        variable.varStoreId = declared.varStoreId;
    }
    const uint32_t index = known ? *known : AddVariableRecord(declared);
    byVarStoreId_.try_emplace(static_cast<uint16_t>(declared.varStoreId), index);
}

std::optional<uint32_t> VarStoreBindings::GetVarStoreIndex(IfrOp question, size_t valueSize) {
    const auto binding = byVarStoreId_.find(question.U16(IfrField::kVarStoreId));
    const uint16_t info = question.U16(IfrField::kVarStoreInfo);
    if (binding == byVarStoreId_.end() || info == kNoStorage) return std::nullopt;
    const uint32_t index = binding->second;
    return gVariableList[index].flags & VariableFlag::kNameValue ? BindNameValue(index, info, valueSize) : index;
}

// Each name is a variable of its own; the first one takes the record of the varstore.
uint32_t VarStoreBindings::BindNameValue(uint32_t storeIndex, uint16_t nameToken, size_t valueSize) {
    VariableRecord named = gVariableList[storeIndex];
    named.SetName(HiiText(handle_, nameToken));
    named.nameToken = nameToken;
    named.size = static_cast<uint16_t>(valueSize);
    for (uint32_t index = storeIndex; index < gVariableList.size(); ++index) {
        VariableRecord& variable = gVariableList[index];
        const bool sameStore =
            variable.hiiHandle == handle_ && variable.varStoreId == named.varStoreId && variable.flags == named.flags;
        if (!sameStore || (!variable.Name().empty() && variable.Name() != named.Name())) continue;
        variable = named;
        return index;
    }
    return AddVariableRecord(named);
}

uint32_t VarStoreBindings::GetScratchIndex(uint16_t questionId, size_t valueSize) {
    const auto [entry, isNew] = scratchByQuestionId_.try_emplace(questionId);
    if (isNew) {
        entry->second =
            AddVariableRecord({.flags = VariableFlag::kScratch | VariableFlag::kCacheOnly | VariableFlag::kNeverWritten,
                               .scratchQuestionId = questionId,
                               .hiiHandle = handle_});
    }
    gVariableList[entry->second].size = static_cast<uint16_t>(valueSize);
    return entry->second;
}
