#include "engine/boot/options/boot_order.h"

#include <algorithm>
#include <utility>

#include "engine/boot/options/boot_now.h"
#include "engine/boot/options/commit.h"
#include "engine/boot/options/legacy_groups.h"
#include "engine/boot/options/legacy_order.h"
#include "engine/hii_strings.h"
#include "engine/post_services.h"
#include "engine/signals.h"
#include "engine/values/firmware_values.h"
#include "engine/values/variables.h"

namespace {

struct DeletedOption {
    size_t tableIndex;
    BootOptionRecord record;
};

// Boot and driver options are kept alike; this is what tells them apart.
struct OptionKind {
    OptionTable& table;
    const uint16_t& disabledMark;
    VariableId orderVariable;
    uint32_t orderIndex;
    VariableId countVariable;
    uint32_t countIndex;
    std::vector<DeletedOption> deleted = {};

    bool IsHidden(uint16_t number) const {
        const BootOptionRecord* option = FindOption(table, number);
        return option && option->IsHidden();
    }
    OptionOrder EditedOrder() const { return ElementsOf<uint16_t>(ReadVariableCached(orderIndex)); }
    uint16_t Count() const { return static_cast<uint16_t>(table.size()); }
};

OptionKind gBoot{.table = gBootOptions,
                 .disabledMark = gFreeBootOptionNumber,
                 .orderVariable = kBootOrderVariable,
                 .orderIndex = VariableIndex::kBootOrder,
                 .countVariable = {u"BootManager", kBootManagerGuid},
                 .countIndex = VariableIndex::kBootManager};

OptionKind gDriver{.table = gDriverOptions,
                   .disabledMark = gFreeDriverOptionNumber,
                   .orderVariable = {u"DriverOrder"},
                   .orderIndex = VariableIndex::kDriverOrder,
                   .countVariable = {u"DriverManager", "C0B4FB05-15E5-4588-9FE9-B3D39C067715"_guid},
                   .countIndex = VariableIndex::kDriverManager};

OptionOrder StoredOrder(const VariableId& variable) {
    return ElementsOf<uint16_t>(ReadVariable(variable).value_or(Bytes{}));
}

bool Contains(const OptionOrder& order, uint16_t number) { return std::ranges::find(order, number) != order.end(); }

void MoveHiddenOptionsLast(const OptionKind& kind, OptionOrder& order) {
    SwapToBack(order, [&](uint16_t number) { return kind.IsHidden(number); });
}

// A variable that is gone from storage must not live on in the cache.
void ReloadOrder(uint32_t index) {
    if (index < gVariableCache.size()) gVariableCache[index].clear();
    RefreshCacheEntry(index);
}

void RepairOrder(const OptionKind& kind) {
    OptionOrder order;
    const auto add = [&order](const BootOptionRecord* option, bool active) {
        if (option && option->IsActive() == active && !Contains(order, option->number)) order.push_back(option->number);
    };
    for (const uint16_t number : StoredOrder(kind.orderVariable)) add(FindOption(kind.table, number), true);
    for (const BootOptionRecord& option : kind.table) add(&option, true);
    for (const BootOptionRecord& option : kind.table) add(&option, false);
    MoveHiddenOptionsLast(kind, order);

    WriteVariable(kind.orderVariable, kStoredVariable, BytesOfElements(order));
    KeepFirmwareValueAs(kind.countVariable, kind.Count());
}

void MarkInactiveOptions(const OptionKind& kind, MutableByteView value) {
    // Looked up once for the whole order, which may list thousands.
    std::vector<uint16_t> inactive;
    for (const BootOptionRecord& option : kind.table) {
        if (!option.IsActive() && !option.IsHidden()) inactive.push_back(option.number);
    }
    std::ranges::sort(inactive);
    OptionOrder order = ElementsOf<uint16_t>(value);
    for (uint16_t& number : order) {
        if (std::ranges::binary_search(inactive, number)) number = kind.disabledMark;
    }
    CopyBytes(value, BytesOfElements(order));
}

// Disabled positions stay together, behind the enabled ones and before the hidden ones.
void MoveEntry(OptionOrder& order, size_t at, uint16_t number, uint16_t disabledMark, auto isHidden) {
    if (at >= order.size() || order[at] == number) return;
    const auto position = order.begin() + at;
    const auto holder = std::ranges::find(order, number);
    if (number == disabledMark) {
        const auto hidden = std::find_if(position + 1, order.end(), isHidden);
        *position = number;
        std::rotate(position, position + 1, hidden);
        return;
    }
    const auto target = *position == disabledMark ? std::ranges::find(order, disabledMark) : position;
    if (*target == disabledMark && holder < target) {
        std::rotate(holder, holder + 1, target);
        return;
    }
    if (holder != order.end()) *holder = *target;
    *target = number;
}

Bytes MoveOrderEntry(const OptionKind& kind, uint16_t number, size_t offset) {
    OptionOrder order = kind.EditedOrder();
    MoveEntry(order, offset / sizeof(uint16_t), number, kind.disabledMark,
              [&](uint16_t n) { return kind.IsHidden(n); });
    return ToBytes(BytesOfElements(order));
}

EFI_STATUS RemoveOption(OptionKind& kind, uint16_t number) {
    BootOptionRecord* option = FindOption(kind.table, number);
    if (!option) return EFI_NOT_FOUND;
    const size_t tableIndex = option - kind.table.data();
    kind.deleted.push_back({tableIndex, std::move(*option)});
    kind.table.erase(kind.table.begin() + tableIndex);

    // A disabled option stands in the edited order only as a mark.
    OptionOrder order = kind.EditedOrder();
    const auto entry = std::ranges::find(order, Contains(order, number) ? number : kind.disabledMark);
    if (entry != order.end()) order.erase(entry);
    order.resize(std::min(order.size(), kind.table.size()));
    MoveHiddenOptionsLast(kind, order);
    if (kind.orderIndex < gVariableCache.size()) gVariableCache[kind.orderIndex] = ToBytes(BytesOfElements(order));
    return WriteVariableField(kind.countIndex, 0, BytesOf(kind.Count()));
}

EFI_STATUS ConfirmDeletion(EFI_STATUS status, Str text) {
    if (!EFI_ERROR(status)) ShowEngineMessage(EngineText(Str::Success), EngineText(text));
    return status;
}

EFI_STATUS StoreAttributes(const BootOptionRecord& option) {
    auto value = ReadVariable(option.variableName);
    if (!value || ReadAt<uint32_t>(*value) == option.attributes) return EFI_SUCCESS;
    WriteAt(*value, 0, option.attributes);
    return WriteVariable(option.variableName, kStoredVariable, *value);
}

// Gives the options the active bits that the edited order implies, and returns that order with real numbers only.
OptionOrder ApplyEditedOrder(const OptionKind& kind) {
    OptionOrder order = kind.EditedOrder();
    std::erase_if(order,
                  [&](uint16_t number) { return number != kind.disabledMark && !FindOption(kind.table, number); });
    order.resize(std::min(order.size(), kind.table.size()));

    for (BootOptionRecord& option : kind.table) {
        if (option.IsHidden()) continue;
        option.attributes &= ~BootOptionRecord::kActive;
        if (Contains(order, option.number)) {
            option.attributes |= BootOptionRecord::kActive;
        } else if (const auto mark = std::ranges::find(order, kind.disabledMark); mark != order.end()) {
            *mark = option.number;
        }
    }
    std::erase(order, kind.disabledMark);
    return order;
}

EFI_STATUS CommitOrder(OptionKind& kind, const EFI_GUID* changeSignal) {
    // An order made from some of the options would lose the others.
    if (!AreOptionTablesComplete()) return EFI_SUCCESS;

    FirstError result;
    const OptionOrder order = ApplyEditedOrder(kind);
    for (const BootOptionRecord& option : kind.table) result.Note(StoreAttributes(option));
    if (changeSignal && order != StoredOrder(kind.orderVariable)) SignalEngineEvent(*changeSignal);
    result.Note(ReplaceVariable(kind.orderVariable, kStoredVariable, BytesOfElements(order)));
    for (const DeletedOption& option : std::exchange(kind.deleted, {}))
        result.Note(ReplaceVariable(option.record.variableName, kStoredVariable, {}));
    return result.status;
}

}  // namespace

OptionOrder StoredBootOrder() { return StoredOrder(kBootOrderVariable); }

OptionOrder EditedBootOrder() {
    OptionOrder order = gBoot.EditedOrder();
    order.resize(std::min(order.size(), gBootOptions.size()));
    return order;
}

void RepairBootOrder() {
    RepairOrder(gBoot);
    BuildLegacyBootOptions();
    ReloadOrder(VariableIndex::kBootOrder);
    ReloadOrder(VariableIndex::kLegacyDevOrder);
    PublishBootNowCount();
}

void RepairDriverOrder() {
    RepairOrder(gDriver);
    ReloadOrder(VariableIndex::kDriverOrder);
}

void MarkDisabledOrderEntries(size_t variableIndex, MutableByteView value) {
    if (variableIndex == gBoot.orderIndex) MarkInactiveOptions(gBoot, value);
    if (variableIndex == gDriver.orderIndex) MarkInactiveOptions(gDriver, value);
    if (variableIndex != VariableIndex::kLegacyDevOrder) return;
    for (LegacyGroupEntry& group : ReadLegacyGroups(value).entries) {
        std::ranges::replace_if(group.words, IsDisabledIndexWord, gFreeBootOptionNumber);
        group.StoreWordsIn(value);
    }
}

Bytes MoveBootOrderEntry(uint16_t number, size_t offset) { return MoveOrderEntry(gBoot, number, offset); }

void MoveLegacyGroupEntry(std::vector<uint16_t>& words, size_t position, uint16_t word) {
    MoveEntry(words, position, word, gFreeBootOptionNumber, [](uint16_t) { return false; });
}

Bytes MoveDriverOrderEntry(uint16_t number, size_t offset) { return MoveOrderEntry(gDriver, number, offset); }

EFI_STATUS DeleteBootOption(uint16_t number) {
    const BootOptionRecord* option = FindBootOption(number);
    if (option && option->IsLegacy()) return EFI_UNSUPPORTED;
    EFI_STATUS status = RemoveOption(gBoot, number);
    if (!EFI_ERROR(status))
        status = WriteVariableField(VariableIndex::kBootNowCount, 0, BytesOf(CountBootNowEntries()));
    return ConfirmDeletion(status, Str::BootOptionDeleted);
}

EFI_STATUS DeleteDriverOption(uint16_t number) {
    return ConfirmDeletion(RemoveOption(gDriver, number), Str::DriverOptionDeleted);
}

void RestoreDeletedOptions() {
    for (OptionKind* kind : {&gBoot, &gDriver}) {
        for (; !kind->deleted.empty(); kind->deleted.pop_back()) {
            DeletedOption& last = kind->deleted.back();
            kind->table.insert(kind->table.begin() + last.tableIndex, std::move(last.record));
        }
    }
}

void ForgetDeletedOptions() {
    gBoot.deleted.clear();
    gDriver.deleted.clear();
}

EFI_STATUS CommitBootOrder() { return CommitOrder(gBoot, &kBootOrderChangedGuid); }

EFI_STATUS CommitDriverOrder() { return CommitOrder(gDriver, nullptr); }
