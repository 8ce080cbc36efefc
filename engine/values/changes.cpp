#include "engine/values/changes.h"

#include <algorithm>

#include "engine/boot/options/boot_options.h"
#include "engine/boot/options/boot_order.h"
#include "engine/boot/options/commit.h"
#include "engine/boot/options/legacy_groups.h"
#include "engine/boot/security/passwords.h"
#include "engine/forms/callbacks.h"
#include "engine/forms/conditions.h"
#include "engine/forms/form_sets.h"
#include "engine/hii_strings.h"
#include "engine/hooks.h"
#include "engine/signals.h"
#include "engine/text/browser/services.h"
#include "engine/text/message_record.h"
#include "engine/values/defaults.h"

bool gResetRequired = false;
bool gChangesSaved = false;
bool gLoadingDefaults = false;

namespace {

using namespace VariableIndex;

constexpr uint32_t kNeverDefaulted[] = {kLanguage,         kUserDefaults,    kDriveSecurity,
                                        kDeleteBootOption, kAddBootOption,   kLegacyDevCount,
                                        kLegacyGroup,      kAddDriverOption, kDeleteDriverOption};

// The stores of other drivers, which only they and the form browser protocol write, as they differ from their load.
std::vector<std::pair<uint32_t, Bytes>> BrowserDataSetSinceLoad() {
    std::vector<std::pair<uint32_t, Bytes>> set;
    for (uint32_t index = 0; index < gVariableCache.size(); ++index) {
        if (!IsPlainVariable(index) && HasChangedSinceLoad(index)) set.emplace_back(index, CopyCacheEntry(index));
    }
    return set;
}

// What drivers put into their browser data while their forms opened. Such a store holds more than the driver answers
// for it, so it is not read again.
std::vector<std::pair<uint32_t, Bytes>> gSetAsFormsOpened;

// What setup loaded or saved last of the stores that their drivers cannot give back whole.
std::vector<std::pair<uint32_t, Bytes>> StoresKeptOverAReload() {
    std::vector<std::pair<uint32_t, Bytes>> kept;
    for (uint32_t index = 0; index < gVariableList.size(); ++index) {
        if (IsPlainVariable(index)) continue;
        if (Bytes loaded = LoadedValue(index); !loaded.empty()) kept.emplace_back(index, std::move(loaded));
    }
    return kept;
}

bool Confirmed(const MessageRecord* question) {
    return !question || ShowMessageRecord(*question, MessageBoxType::YesNo) == kAnswerYes;
}

void CreateEngineVariable() {
    if (ReadSetupVariable(kEngineVariable).size() >= sizeof(EngineVariable)) return;
    Bytes value = CopyCacheEntry(kEngineVariable);
    value.resize(sizeof(EngineVariable));
    WriteSetupVariable(kEngineVariable, value);
    ReloadCacheEntry(gStdDefaultsCache, kEngineVariable);
    ReloadCacheEntry(gMfgDefaultsCache, kEngineVariable);
}

void LoadControlDefault(const ControlRecord& control, const ValueCache& defaults) {
    if (control.IsInteractive() && CallDriverCallback(control, DriverAction::DefaultStandard) != EFI_UNSUPPORTED)
        return;
    const uint32_t index = control.variableIndex;
    if (control.flags & ControlFlag::kComputedDefault) return;
    if (index >= defaults.size() || index >= gVariableCache.size() || std::ranges::count(kNeverDefaulted, index))
        return;
    // The defaults hold the passwords as they were when setup began, and one may have been saved since.
    if (index == kEngineVariable && control.type == ControlType::Password) return;

    const size_t offset = GetStorageOffset(control);
    const size_t width =
        control.type == ControlType::OrderedList ? control.standardDefault.size() : GetStorageWidth(control.ifr);
    const auto field = Slice(ByteView{defaults[index]}, offset, width);
    if (!field || field->empty()) return;

    if (index == kBootOrder || index == kDriverOrder) {
        gVariableCache[index] = defaults[index];
    } else if (index == kLegacyDevOrder) {
        if (auto order = SyncLegacyDevOrder(defaults[index])) gVariableCache[index] = std::move(*order);
    } else {
        WriteCacheBytes(gVariableCache, index, offset, *field);
    }
}

}  // namespace

bool WasSetAsFormsOpened(uint32_t index) {
    return std::ranges::count(gSetAsFormsOpened, index, &decltype(gSetAsFormsOpened)::value_type::first) > 0;
}

EFI_STATUS BuildSetupData() {
    if (const EFI_STATUS status = ParseAllFormSets(); EFI_ERROR(status)) return status;
    // Drivers write their variables as their forms open, which the load then reads, and they fill in their browser
    // data, which must stay over that load.
    CallAllDriverCallbacks(DriverAction::FormOpen);
    gSetAsFormsOpened = BrowserDataSetSinceLoad();
    {
        // The defaults start from what storage holds, and so do the current values, a moment later.
        const SharedStorageRead sharedRead;
        LoadDefaultCaches();
        LoadVariableCache(&gStdDefaultsCache);
    }
    for (const auto& [index, value] : gSetAsFormsOpened) WriteCacheBytes(gVariableCache, index, 0, value);
    CallAllDriverCallbacks(DriverAction::Retrieve);
    // What the drivers have left counts as what was loaded, not as an edit of the user's.
    AcceptCurrentValues();
    FreeCacheTemplate();
    return EFI_SUCCESS;
}

void ReadFormSetStoresAgain(EFI_HII_HANDLE handle) {
    constexpr uint32_t kNotReadAgain = VariableFlag::kCacheOnly | VariableFlag::kScratch;
    for (uint32_t index = 0; index < gVariableList.size() && index < gVariableCache.size(); ++index) {
        const VariableRecord& variable = gVariableList[index];
        if (variable.hiiHandle != handle || (variable.flags & kNotReadAgain) || IsPlainVariable(index)) continue;
        // The user's edit stays until it is saved or discarded.
        if (HasChangedSinceLoad(index) || WasSetAsFormsOpened(index)) continue;
        const Bytes value = ReadSetupVariable(index);
        if (!value.empty() && value != LoadedValue(index)) ReplaceLoadedValue(index, value);
    }
}

EFI_STATUS PrepareSetupData() {
    const EFI_STATUS status = BuildSetupData();
    if (!EFI_ERROR(status)) CreateEngineVariable();
    return status;
}

bool SaveChanges(const MessageRecord* confirmation) {
    if (!Confirmed(confirmation) || CheckNoSubmitIf()) return false;
    if (const PageRecord* page = PageBrowserCurrentPage(); page && CheckInconsistentIf(*page)) return false;
    return !EFI_ERROR(StoreSetupChanges());
}

bool SaveChangesConfirmed() {
    const MessageRecord question{Str::SaveAndResetTitle, Str::SaveAndResetQuestion};
    if (!SaveChanges(&question)) return false;
    gChangesSaved = gResetRequired = true;
    return true;
}

bool DiscardChanges(bool confirm) {
    const MessageRecord question{Str::LoadPreviousTitle, Str::LoadPreviousQuestion};
    if (confirm && !Confirmed(&question)) return false;

    RestoreDeletedOptions();
    FreeCacheTemplate();
    const auto kept = StoresKeptOverAReload();
    LoadVariableCache();
    for (const auto& [index, value] : kept) {
        if (WasSetAsFormsOpened(index) || CopyCacheEntry(index).empty()) ReplaceLoadedValue(index, value);
    }
    WriteSetupVariable(kLanguage, SavedLanguage());  // It went to storage as soon as it was chosen.
    InvokeHook(HookId::AfterDiscard);
    PublishLegacyMemberCount();
    gResetRequired = gResetRequired && gChangesSaved;
    CallAllDriverCallbacks(DriverAction::Retrieve);
    AcceptCurrentValues();  // As at the load: what the drivers answered is what they hold, not an edit.
    AbandonPageBrowserEdit();
    SignalEngineEvent(kSetupExitSignalGuid);
    return true;
}

bool DiscardAndExit() {
    const MessageRecord question{Str::ExitWithoutSavingTitle, Str::ExitWithoutSavingQuestion};
    if (!Confirmed(&question)) return false;
    DiscardChanges();
    gChangesSaved = false;
    return true;
}

void LoadDefaults(const ValueCache& defaults, const MessageRecord* confirmation) {
    if (!Confirmed(confirmation)) return;
    gLoadingDefaults = true;
    for (const PageRecord& page : gPageList) {
        if (!page.IsLive()) continue;
        for (const ControlRecord* control : page.controls) {
            if (control->ifr) LoadControlDefault(*control, defaults);
        }
    }
    SignalEngineEvent(kLoadDefaultsSignalGuid);
    gLoadingDefaults = false;
    PublishLegacyMemberCount();
    gResetRequired = true;
    InvokeHook(HookId::AfterLoadDefaults);
    AbandonPageBrowserEdit();
}
