// Binding the varstores and questions of a form set to records of the variable list.
#pragma once

#include <map>

#include "engine/forms/records.h"

// Returns the new record's index.
uint32_t AddVariableRecord(const VariableRecord& variable);

class VarStoreBindings {
public:
    explicit VarStoreBindings(EFI_HII_HANDLE handle);

    // Every form set has a variable named "Setup" under its own GUID, whether or not it declares one.
    static void AddImplicitSetupVariable(const EFI_GUID& formSet);

    void AddVarStore(IfrOp varStore);

    // The variable that holds a question's value, when its varstore is known.
    std::optional<uint32_t> GetVarStoreIndex(IfrOp question, size_t valueSize);

    // A variable of the question's own that is never stored.
    uint32_t GetScratchIndex(uint16_t questionId, size_t valueSize);

private:
    std::optional<uint32_t> FindRecordFor(const VariableRecord& declared) const;
    uint32_t BindNameValue(uint32_t storeIndex, uint16_t nameToken, size_t valueSize);

    const EFI_HII_HANDLE handle_;
    std::map<uint16_t, uint32_t> byVarStoreId_;
    std::map<uint16_t, uint32_t> scratchByQuestionId_;
};
