#include "engine/values/variables.h"

#include <algorithm>
#include <utility>

#include "engine/boot/options/boot_order.h"
#include "engine/boot_flow.h"
#include "engine/forms/parse/blob.h"
#include "engine/forms/records.h"
#include "engine/front_end.h"
#include "engine/hii_strings.h"
#include "engine/hooks.h"
#include "engine/text/browser/services.h"
#include "engine/values/control_values.h"
#include "engine/values/firmware_values.h"
#include "engine/values/var_store.h"
#include "uefi/base/text.h"
#include "uefi/base/variable.h"

ValueCache gVariableCache;
ValueCache gStdDefaultsCache;
ValueCache gMfgDefaultsCache;
bool gVariableEdited = false;

namespace {

struct IndexRange {
    uint32_t first;
    uint32_t last;
};

// UEFI variables whatever their flags say.
constexpr IndexRange kPlainIndices[] = {{1, 15}, {22, 25}, {47, 54}};
// The engine's own counts and selections: writing one is not an edit of a setting.
constexpr IndexRange kBookkeepingIndices[] = {{4, 4}, {9, 15}, {17, 20}, {22, 22}, {24, 30}};

constexpr uint32_t kSpecialVarStoreId = 0xF017;

ValueCache gCacheTemplate;
ValueCache gLoadedValues;  // The current values as they were loaded.

bool gSharingStorageRead = false;
ValueCache gSharedRead;  // The last full read, while it may serve the next one.

// One of this driver's own variables that it keeps without runtime access: a copy that an operating system could
// have written is not its value. Other drivers' stores are read as those drivers keep them.
bool IsFirmwareOnly(uint32_t index) {
    if (index >= gSetupData.variables.size()) return false;
    const VariableRecord& declared = gSetupData.variables[index];
    return (declared.flags & VariableFlag::kEfiVariable) && !(declared.attributes & EFI_VARIABLE_RUNTIME_ACCESS) &&
           gVariableList[index].Name() == declared.Name() && gVariableList[index].guid == declared.guid;
}

bool IsAmong(uint32_t index, std::span<const IndexRange> ranges) {
    return std::ranges::any_of(ranges, [&](IndexRange range) { return index >= range.first && index <= range.last; });
}

// Keeps the buffer where it can, because other drivers hold pointers into current values.
void Assign(Bytes& entry, ByteView value) {
    if (entry.data() != value.data() || entry.size() != value.size()) entry.assign(value.begin(), value.end());
}

Bytes* EntryOf(ValueCache& cache, uint32_t index) {
    if (index >= gVariableList.size()) return nullptr;
    if (index >= cache.size()) cache.resize(gVariableList.size());
    return &cache[index];
}

ValueCache& CurrentValues() {
    if (gVariableCache.empty()) LoadVariableCache();
    return gVariableCache;
}

void ConvertLanguageVariable(MutableByteView out) {
    const std::string code = AsciiField(CopyCacheEntry(VariableIndex::kLanguage));
    const auto language = std::ranges::find(gLanguages, code, &Language::code);
    if (language != gLanguages.end()) StoreLittleEndian(out, language - gLanguages.begin());
}

bool IsComputed(uint32_t index) {
    using namespace VariableIndex;
    return index == kLanguage || index == kBootOrder || index == kLegacyDevOrder || index == kDriverOrder;
}

// The whole stored form that follows from the choice made in one control; empty when the choice is refused.
Bytes ConvertComputedVariable(uint32_t index, size_t offset, ByteView data) {
    const auto choice = static_cast<uint16_t>(LoadLittleEndian(data.first(std::min(data.size(), sizeof(uint16_t)))));
    switch (index) {
        case VariableIndex::kLanguage:
            return choice < gLanguages.size() ? ByteWriter().Ascii(gLanguages[choice].code).Take() : Bytes{};
        case VariableIndex::kBootOrder: return MoveBootOrderEntry(choice, offset);
        case VariableIndex::kDriverOrder: return MoveDriverOrderEntry(choice, offset);
        default: return EditLegacyGroupOrder(choice, offset).value_or(Bytes{});
    }
}

EFI_STATUS StoreWholeValue(uint32_t index, ByteView value) {
    Bytes* entry = EntryOf(CurrentValues(), index);
    if (!entry || value.empty()) return EFI_INVALID_PARAMETER;
    Assign(*entry, value);
    return EFI_SUCCESS;
}

EFI_STATUS FinishEdit(uint32_t index, EFI_STATUS status) {
    if (EFI_ERROR(status)) return status;
    if (index == VariableIndex::kLanguage) {
        RedrawPageBrowser();
        status = WriteSetupVariable(index, CopyCacheEntry(index));
        if (EFI_ERROR(status)) RefreshCacheEntry(index);
    }
    if (!IsAmong(index, kBookkeepingIndices)) {
        InvokeHook(HookId::VariableWritten);
        gVariableEdited = true;
    }
    return status;
}

}  // namespace

bool IsPlainVariable(uint32_t index) {
    return index < gVariableList.size() &&
           ((gVariableList[index].flags & VariableFlag::kEfiVariable) || IsAmong(index, kPlainIndices));
}

Bytes ReadSetupVariable(uint32_t index) {
    if (index >= gVariableList.size()) return {};
    VariableRecord& variable = gVariableList[index];
    if (variable.flags & VariableFlag::kCacheOnly) return CopyCacheEntry(index);

    Bytes value;
    if (!IsPlainVariable(index)) return EFI_ERROR(ExtractVarStore(index, value)) ? Bytes{} : value;
    if (IsFirmwareOnly(index)) return ReadFirmwareValue({variable.name, variable.guid}).value_or(Bytes{});
    uint32_t attributes = 0;
    value = ReadVariable({variable.name, variable.guid}, &attributes).value_or(Bytes{});
    if (!value.empty()) variable.attributes = attributes;
    return value;
}

EFI_STATUS WriteToStorage(uint32_t index, ByteView data) {
    if (index >= gVariableList.size() || data.empty()) return EFI_INVALID_PARAMETER;
    ForgetSharedStorageRead();
    const VariableRecord& variable = gVariableList[index];
    if (variable.flags & VariableFlag::kNeverWritten) return EFI_SUCCESS;
    if (!IsPlainVariable(index)) return RouteVarStore(index, data);
    if (IsFirmwareOnly(index))
        return KeepFirmwareValue({variable.name, variable.guid}, data, gSetupData.variables[index].attributes);
    return WriteVariable({variable.name, variable.guid}, variable.attributes ? variable.attributes : kStoredVariable,
                         data);
}

EFI_STATUS WriteSetupVariable(uint32_t index, ByteView data) {
    const EFI_STATUS status = WriteToStorage(index, data);
    if (!EFI_ERROR(status)) RefreshCacheEntry(index);
    return status;
}

std::optional<SetupVariable> ReadStoredSetup() {
    const auto stored = ReadVariable({kSetupVariableName, kSetupVariableGuid});
    if (!stored) return std::nullopt;
    SetupVariable setup{};
    CopyBytes(MutableBytesOf(setup), *stored);
    return setup;
}

Bytes CopyCacheEntry(uint32_t index) { return index < gVariableCache.size() ? gVariableCache[index] : Bytes{}; }

Bytes ReadVariableCached(uint32_t index) {
    Bytes value = CopyCacheEntry(index);
    return value.empty() ? ReadSetupVariable(index) : value;
}

EFI_STATUS ReadCacheBytes(ValueCache& cache, uint32_t index, size_t offset, std::span<uint8_t> out) {
    if (out.empty() || !EntryOf(cache, index)) return EFI_INVALID_PARAMETER;
    if (cache[index].empty()) ReloadCacheEntry(cache, index);
    const ByteView entry = cache[index];
    if (entry.empty() && !(gVariableList[index].flags & VariableFlag::kScratch)) return EFI_INVALID_PARAMETER;
    std::ranges::fill(out, 0);
    if (offset < entry.size()) CopyBytes(out, entry.subspan(offset));
    return EFI_SUCCESS;
}

EFI_STATUS WriteCacheBytes(ValueCache& cache, uint32_t index, size_t offset, ByteView data) {
    Bytes* entry = EntryOf(cache, index);
    if (!entry || data.empty()) return EFI_INVALID_PARAMETER;
    if (entry->size() < offset + data.size()) entry->resize(offset + data.size());
    CopyBytes(MutableByteView{*entry}.subspan(offset), data);
    return EFI_SUCCESS;
}

EFI_STATUS ReadVariableField(uint32_t index, size_t offset, std::span<uint8_t> out, bool fromDefaults) {
    ValueCache& cache = fromDefaults || gVariableCache.empty() ? gStdDefaultsCache : gVariableCache;
    const EFI_STATUS status = ReadCacheBytes(cache, index, offset, out);
    if (!EFI_ERROR(status) && index == VariableIndex::kLanguage) ConvertLanguageVariable(out);
    return status;
}

EFI_STATUS StoreVariableField(uint32_t index, size_t offset, ByteView data) {
    if (!IsComputed(index) || data.empty()) return WriteCacheBytes(CurrentValues(), index, offset, data);
    return StoreWholeValue(index, ConvertComputedVariable(index, offset, data));
}

EFI_STATUS WriteVariableField(uint32_t index, size_t offset, ByteView data) {
    return FinishEdit(index, StoreVariableField(index, offset, data));
}

EFI_STATUS ReplaceVariableValue(uint32_t index, ByteView value) {
    return FinishEdit(index, StoreWholeValue(index, value));
}

std::optional<uint64_t> ReadVariableNumber(uint32_t index, size_t offset, size_t width) {
    uint64_t number = 0;
    const MutableByteView field = MutableBytesOf(number).first(std::min(width, sizeof number));
    return EFI_ERROR(ReadVariableField(index, offset, field)) ? std::nullopt : std::optional{number};
}

EFI_STATUS WriteVariableNumber(uint32_t index, size_t offset, size_t width, uint64_t value) {
    return WriteVariableField(index, offset, BytesOf(value).first(std::min(width, sizeof value)));
}

ValueCache ReadAllSetupVariables() {
    const bool shared = gSharedRead.size() == gVariableList.size();
    ValueCache stored = std::exchange(gSharedRead, {});
    stored.resize(gVariableList.size());
    for (uint32_t index = 0; index < gVariableList.size(); ++index) {
        // A value held only in the cache is whatever the cache holds now.
        if (!shared || (gVariableList[index].flags & VariableFlag::kCacheOnly))
            stored[index] = ReadSetupVariable(index);
    }
    if (gSharingStorageRead && !shared) gSharedRead = stored;
    return stored;
}

SharedStorageRead::SharedStorageRead() { gSharingStorageRead = true; }

SharedStorageRead::~SharedStorageRead() {
    gSharingStorageRead = false;
    ForgetSharedStorageRead();
}

void ForgetSharedStorageRead() { gSharedRead.clear(); }

ValueCache BuildCacheTemplate() {
    if (gCacheTemplate.size() != gVariableList.size() || gPostStatus <= PostStatus::EnteringSetup) {
        gCacheTemplate = ReadAllSetupVariables();
    } else {
        ReloadCacheEntry(gCacheTemplate, VariableIndex::kDynamicPageCount);
    }
    return gCacheTemplate;
}

void FreeCacheTemplate() { gCacheTemplate.clear(); }

void LoadVariableCache(const ValueCache* defaults) {
    if (!gVariableCache.empty()) FreeCacheTemplate();
    // Empty entries, not a missing cache: a driver that edits a value while it is read must not start another load.
    gVariableCache.assign(gVariableList.size(), {});
    gVariableCache = BuildCacheTemplate();
    for (uint32_t index = 0; index < gVariableCache.size(); ++index) {
        Bytes& entry = gVariableCache[index];
        if (entry.empty() && defaults && index < defaults->size()) entry = (*defaults)[index];
        MarkDisabledOrderEntries(index, entry);
        if (!entry.empty()) *EntryOf(gLoadedValues, index) = entry;
    }
}

void ReloadCacheEntry(ValueCache& cache, uint32_t index) {
    Bytes stored = ReadSetupVariable(index);
    if (stored.empty()) return;
    const bool isCurrent = &cache == &gVariableCache;
    // As in a full load: an order written with a disabled option's number would otherwise enable it at the next save.
    if (isCurrent) MarkDisabledOrderEntries(index, stored);
    Assign(*EntryOf(cache, index), stored);
    if (isCurrent) *EntryOf(gLoadedValues, index) = stored;
}

void AcceptLoadedValue(uint32_t index) {
    RefreshCacheEntry(index);
    *EntryOf(gLoadedValues, index) = CopyCacheEntry(index);
}

bool HasChangedSinceLoad(uint32_t index) {
    const Bytes* loaded = EntryOf(gLoadedValues, index);
    return loaded && *loaded != CopyCacheEntry(index);
}

void ReplaceLoadedValue(uint32_t index, ByteView value) {
    Bytes* entry = EntryOf(CurrentValues(), index);
    if (!entry || value.empty()) return;
    Assign(*entry, value);
    *EntryOf(gLoadedValues, index) = Bytes(value.begin(), value.end());
}

Bytes LoadedValue(uint32_t index) {
    const Bytes* loaded = EntryOf(gLoadedValues, index);
    return loaded ? *loaded : Bytes{};
}

void AcceptCurrentValues() {
    for (uint32_t index = 0; index < gVariableCache.size(); ++index) {
        if (!gVariableCache[index].empty()) *EntryOf(gLoadedValues, index) = gVariableCache[index];
    }
}

void RefreshCacheEntry(uint32_t index) { ReloadCacheEntry(CurrentValues(), index); }

void ForgetCachedValue(uint32_t index) {
    for (ValueCache* cache :
         {&gVariableCache, &gLoadedValues, &gStdDefaultsCache, &gMfgDefaultsCache, &gCacheTemplate, &gSharedRead}) {
        if (index < cache->size()) (*cache)[index] = Bytes{};  // Not "= {}", which would keep the buffer.
    }
    ForgetSessionStartValue(index);
}

void FitValueCaches() {
    for (ValueCache* cache : {&gVariableCache, &gLoadedValues, &gStdDefaultsCache, &gMfgDefaultsCache}) {
        if (!cache->empty()) cache->resize(gVariableList.size());
    }
}

void GrowValueCaches(size_t oldCount) {
    FitValueCaches();
    for (auto index = static_cast<uint32_t>(oldCount); index < gVariableList.size(); ++index) {
        const Bytes stored = ReadSetupVariable(index);
        for (ValueCache* cache : {&CurrentValues(), &gStdDefaultsCache, &gMfgDefaultsCache})
            *EntryOf(*cache, index) = stored;
    }
}

std::optional<uint32_t> FindSpecialVarStore() {
    const auto found = std::ranges::find(gVariableList, kSpecialVarStoreId, &VariableRecord::varStoreId);
    if (found == gVariableList.end()) return std::nullopt;
    return static_cast<uint32_t>(found - gVariableList.begin());
}
