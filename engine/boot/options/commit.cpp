#include "engine/boot/options/commit.h"

#include <algorithm>

#include "engine/boot/options/boot_order.h"
#include "engine/boot/options/legacy_groups.h"
#include "engine/forms/callbacks.h"
#include "engine/forms/conditions.h"
#include "engine/hooks.h"
#include "engine/signals.h"
#include "engine/values/changes.h"

namespace {

constexpr uint16_t kResetFollows = 1;

// What failed in the last save, for the message that reports it.
struct SaveFailures {
    EFI_HII_HANDLE refusedFormSet = nullptr;
    bool others = false;

    void Note(uint32_t index, EFI_STATUS status) {
        if (!EFI_ERROR(status)) return;
        const EFI_HII_HANDLE owner = IsPlainVariable(index) ? nullptr : gVariableList[index].hiiHandle;
        if (owner && (!refusedFormSet || refusedFormSet == owner)) {
            refusedFormSet = owner;
        } else {
            others = true;
        }
    }
};

SaveFailures gLastSaveFailures;

// Some variables that forms show are read-only; failing to write back what is stored anyway loses nothing.
EFI_STATUS CommitCachedValue(uint32_t index) {
    const Bytes value = CopyCacheEntry(index);
    // A driver takes a routed value as an order to act, for instance to add a boot option.
    if (value.empty() || (!IsPlainVariable(index) && !HasChangedSinceLoad(index))) return EFI_SUCCESS;
    const EFI_STATUS status = WriteSetupVariable(index, value);
    // A driver that lets nobody read its store back now holds what it was handed, which a discard brings back.
    if (!EFI_ERROR(status) && !IsPlainVariable(index) && HasChangedSinceLoad(index)) ReplaceLoadedValue(index, value);
    return EFI_ERROR(status) && ReadSetupVariable(index) != value ? status : EFI_SUCCESS;
}

EFI_STATUS CommitVariable(uint32_t index) {
    switch (index) {
        case VariableIndex::kBootOrder: return CommitBootOrder();
        case VariableIndex::kDriverOrder: return CommitDriverOrder();
        case VariableIndex::kLegacyDevOrder: return CommitLegacyBootOrder();
        default: return CommitCachedValue(index);
    }
}

}  // namespace

EFI_STATUS StoreSetupChanges() {
    SignalEngineEvent(kSetupSaveSignalGuid);
    if (const auto resetMark = gResetRequired ? FindSpecialVarStore() : std::nullopt)
        WriteVariableField(*resetMark, 0, BytesOf(kResetFollows));

    FirstError result;
    gLastSaveFailures = {};
    std::vector<EFI_HII_HANDLE> submitted;
    for (uint32_t index = 0; index < gVariableList.size(); ++index) {
        const bool routed = !IsPlainVariable(index) && HasChangedSinceLoad(index);
        const EFI_STATUS status = CommitVariable(index);
        result.Note(status);
        gLastSaveFailures.Note(index, status);
        const EFI_HII_HANDLE owner = gVariableList[index].hiiHandle;
        if (routed && !EFI_ERROR(status) && owner && std::ranges::count(submitted, owner) == 0)
            submitted.push_back(owner);
    }
    // Some drivers act on their settings only once they are told that the browser has handed them over.
    for (const EFI_HII_HANDLE owner : submitted) TellFormSetSubmitted(owner);
    InvokeHook(HookId::AfterSave);
    SignalEngineEvent(kSetupChangesSavedGuid);
    return result.status;
}

EFI_STATUS CommitSetupChanges() { return CheckNoSubmitIf() ? EFI_ABORTED : StoreSetupChanges(); }

EFI_HII_HANDLE RefusedFormSet() { return gLastSaveFailures.others ? nullptr : gLastSaveFailures.refusedFormSet; }

EFI_STATUS ReplaceVariable(const VariableId& id, uint32_t attributes, ByteView value) {
    if (!value.empty()) return WriteVariable(id, attributes, value);
    return VariableExists(id) ? DeleteVariable(id) : EFI_SUCCESS;
}
