#include "engine/boot/options/legacy_groups.h"

#include <algorithm>

#include "engine/boot/options/boot_order.h"
#include "engine/boot/options/commit.h"
#include "engine/boot/options/legacy_names.h"
#include "engine/hii_strings.h"
#include "engine/signals.h"
#include "engine/values/firmware_values.h"
#include "engine/values/variables.h"

namespace {

constexpr VariableId kLegacyDev{u"LegacyDev", kLegacyDevOrderGuid};
constexpr VariableId kLegacyGroup{u"LegacyGroup", kLegacyDevOrderGuid};
// The device paths of the disabled devices, one after another.
constexpr VariableId kDisabledDevs{u"DisabledDevs", kBootManagerGuid};

// A device that cannot be told from others stays disabled.
bool IsDeviceInDisabledDevs(const DevicePath& device) {
    const auto list = ReadFirmwareOnlyVariable(kDisabledDevs);
    if (!list) return false;
    if (device.Empty()) return true;
    ByteView rest = *list;
    while (const auto path = DevicePath::Parse(rest)) {
        if (*path == device) return true;
        rest = rest.subspan(path->View().size());
    }
    return false;
}

// Several groups can have one type; an option then names the first device of its own in a second path.
bool MatchLegacyGroup(const BootOptionRecord& option, const LegacyGroupEntry& group, const BbsTable& table) {
    if (group.words.empty() || group.type != option.BbsType()) return false;
    const DevicePath first = table.PathOf(BbsIndexOf(group.words.front()));
    return option.furtherPaths.empty() || first.Empty() || DevicePath::Parse(option.furtherPaths) == first;
}

// The BBS indices change with the hardware, so a mark can have landed on a device that nobody disabled.
void ReviewDisabledMembers(LegacyGroupEntry& group, const BbsTable& table) {
    const bool network = group.type == static_cast<uint32_t>(BbsDeviceType::EmbeddedNetwork);
    for (uint16_t& word : group.words) {
        if (IsDisabledIndexWord(word) && (network || !IsDeviceInDisabledDevs(table.PathOf(BbsIndexOf(word)))))
            word = BbsIndexOf(word);
    }
    SwapToBack(group.words, IsDisabledIndexWord);
}

struct OwnedGroup {
    BootOptionRecord* option;
    LegacyGroupEntry group;
};

struct Rebuild {
    OptionOrder bootOrder;
    std::vector<OwnedGroup> groups;
};

// Nothing when the search for a group runs into a length error.
std::optional<Rebuild> PairOptionsWithGroups(const OptionOrder& bootOrder, ByteView legacyOrder,
                                             const BbsTable& table) {
    auto [unclaimed, lengthError] = ReadLegacyGroups(legacyOrder);
    for (LegacyGroupEntry& group : unclaimed)
        std::erase_if(group.words, [&](uint16_t word) { return !table.Find(BbsIndexOf(word)); });

    Rebuild rebuild;
    for (const uint16_t number : bootOrder) {
        BootOptionRecord* option = FindBootOption(number);
        if (!option) continue;
        if (option->IsLegacy()) {
            const auto group = std::ranges::find_if(
                unclaimed, [&](const LegacyGroupEntry& entry) { return MatchLegacyGroup(*option, entry, table); });
            if (group == unclaimed.end() && lengthError) return std::nullopt;
            if (group == unclaimed.end()) continue;
            rebuild.groups.push_back({option, std::move(*group)});
            unclaimed.erase(group);
        }
        rebuild.bootOrder.push_back(number);
    }
    return rebuild;
}

Bytes AdoptGroups(std::vector<OwnedGroup>& groups, const BbsTable& table) {
    ByteWriter order;
    for (auto& [option, group] : groups) {
        ReviewDisabledMembers(group, table);
        option->groupOffset = order.Size();
        option->members.clear();
        for (const uint16_t word : group.words)
            option->members.push_back({BbsIndexOf(word), BuildLegacyMemberName(table, BbsIndexOf(word))});
        group.AppendTo(order);
    }
    return order.Take();
}

void PublishGroupCount(size_t count) {
    // Held in memory when the store refuses them, so that the rows shown are the groups of the live table.
    KeepFirmwareValueAs(kLegacyDev, static_cast<uint16_t>(count));
    KeepFirmwareValueAs(kLegacyGroup, uint16_t{0});
}

// Turns the marks of an edited group back into the members that they stand for, and lists those devices.
void NameDisabledMembers(const BootOptionRecord& option, LegacyGroupEntry& group, const BbsTable& table,
                         ByteWriter& disabledDevices) {
    for (const BootOptionMember& member : option.members) {
        if (group.Contains(member.bbsIndex)) continue;
        const auto mark = std::ranges::find(group.words, gFreeBootOptionNumber);
        if (mark != group.words.end()) *mark = member.bbsIndex | kDisabledLegacyDevice;
        if (const DevicePath path = table.PathOf(member.bbsIndex); !path.Empty()) disabledDevices.Append(path.View());
    }
}

// The groups are never more than those that the value was made from, unless BootOrder repeats an option.
Bytes WithSizeOf(ByteView original, ByteWriter& groups) {
    Bytes value = groups.Take();
    value.resize(original.size());
    return value;
}

void SignalIfStoredOrderDiffers(const Bytes& order) {
    if (ReadVariable(kLegacyDevOrderVariable).value_or(Bytes{}) != order) SignalEngineEvent(kBootOrderChangedGuid);
}

}  // namespace

void BuildLegacyBootOptions() {
    const auto table = GetBbsTable();
    if (!table) return;
    uint32_t attributes = 0;
    const auto legacyOrder = ReadVariable(kLegacyDevOrderVariable, &attributes);
    const OptionOrder bootOrder = StoredBootOrder();
    if (!legacyOrder || bootOrder.empty()) return PublishGroupCount(0);

    auto rebuild = PairOptionsWithGroups(bootOrder, *legacyOrder, *table);
    if (!rebuild) return;
    WriteVariable(kLegacyDevOrderVariable, attributes, AdoptGroups(rebuild->groups, *table));
    WriteVariable(kBootOrderVariable, kStoredVariable, BytesOfElements(rebuild->bootOrder));
    PublishGroupCount(rebuild->groups.size());
}

std::optional<Bytes> SyncLegacyDevOrder(ByteView defaults) {
    const auto [groups, lengthError] = ReadLegacyGroups(defaults);
    std::vector<std::pair<BootOptionRecord*, size_t>> offsets;
    ByteWriter order;
    for (const uint16_t number : StoredBootOrder()) {
        BootOptionRecord* option = FindBootOption(number);
        if (!option) {
            SignalIfStoredOrderDiffers(WithSizeOf(defaults, order));
            return std::nullopt;
        }
        if (option->members.empty()) continue;
        const auto group = std::ranges::find_if(groups, [&](const LegacyGroupEntry& entry) {
            return entry.type == option->BbsType() && entry.Contains(option->members.front().bbsIndex);
        });
        if (group == groups.end() && lengthError) return std::nullopt;
        if (group == groups.end()) continue;
        offsets.emplace_back(option, order.Size());
        group->AppendTo(order);
    }

    for (const auto& [option, offset] : offsets) option->groupOffset = offset;
    Bytes value = WithSizeOf(defaults, order);
    SignalIfStoredOrderDiffers(value);
    return value;
}

EFI_STATUS CommitLegacyBootOrder() {
    const auto table = GetBbsTable();
    const Bytes edited = CopyCacheEntry(VariableIndex::kLegacyDevOrder);
    ByteWriter regrouped, stored, disabledDevices;
    for (const uint16_t number : table ? StoredBootOrder() : OptionOrder{}) {
        BootOptionRecord* option = FindBootOption(number);
        // A number without an option (a stale BootOrder) owns no group; the groups after it are still to be kept.
        if (!option || option->members.empty()) continue;
        auto group = ReadLegacyGroup(edited, option->groupOffset);
        if (!group) break;

        option->groupOffset = stored.Size();
        group->AppendTo(regrouped);
        NameDisabledMembers(*option, *group, *table, disabledDevices);
        group->AppendTo(stored);
    }
    if (stored.Size() == 0) return EFI_SUCCESS;

    gVariableCache[VariableIndex::kLegacyDevOrder] = WithSizeOf(edited, regrouped);
    const Bytes value = WithSizeOf(edited, stored);
    SignalIfStoredOrderDiffers(value);
    uint32_t attributes = kStoredVariable;
    ReadVariable(kLegacyDevOrderVariable, &attributes);

    FirstError result;
    result.Note(WriteVariable(kLegacyDevOrderVariable, attributes, value));
    // A list that an operating system planted is replaced, or taken away when no device is disabled.
    result.Note(disabledDevices.Size() != 0
                    ? WriteFirmwareOnlyVariable(kDisabledDevs, disabledDevices.View(), kFirmwareVariable)
                    : ReplaceVariable(kDisabledDevs, kFirmwareVariable, {}));
    return result.status;
}

std::optional<LegacyGroupEntry> EditedLegacyGroup(const BootOptionRecord& option) {
    return ReadLegacyGroup(ReadVariableCached(VariableIndex::kLegacyDevOrder), option.groupOffset);
}

std::optional<std::u16string> GetLegacyGroupName(const BootOptionRecord& option) {
    const auto group = EditedLegacyGroup(option);
    if (!group) return std::nullopt;
    if (group->words.empty() || option.members.empty()) return option.description;
    if (group->words.front() == gFreeBootOptionNumber) return EngineText(Str::DisabledInBbsOrder);
    const auto first = std::ranges::find(option.members, group->words.front(), &BootOptionMember::bbsIndex);
    return first != option.members.end() ? first->name : option.description;
}

bool IsLegacyGroupBootable(const BootOptionRecord& option) {
    const auto group = EditedLegacyGroup(option);
    return group && !group->words.empty() && !IsDisabledIndexWord(group->words.front());
}
