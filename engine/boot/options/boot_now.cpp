#include "engine/boot/options/boot_now.h"

#include <algorithm>

#include "engine/boot/options/boot_order.h"
#include "engine/boot/options/launch.h"
#include "engine/boot/options/legacy_groups.h"
#include "engine/boot_flow.h"
#include "engine/front_end.h"
#include "engine/text/screen.h"
#include "engine/values/firmware_values.h"
#include "engine/values/variables.h"

std::vector<BootNowEntry> gBootNowList;
uint16_t gBootNowChoice = 0;

namespace {

constexpr VariableId kBootNowCount{u"BootNowCount", "052E6EB0-F240-42C5-8309-45874545C6B4"_guid};
constexpr uint16_t kCountWhenUnpublished = 2;

size_t EntryCount(const BootOptionRecord& option) { return option.IsLegacy() ? option.members.size() : 1; }

// In the edited order a disabled option is only a mark; the marks go to the missing options, in table order.
OptionOrder NumbersIn(EntryOrder order) {
    constexpr size_t kOptionNumbers = size_t{UINT16_MAX} + 1;
    OptionOrder numbers =
        order == EntryOrder::BootOrder ? EditedBootOrder() : OptionOrder(gBootOptions.size(), gFreeBootOptionNumber);
    std::vector<bool> named(kOptionNumbers);
    for (const uint16_t number : numbers) named[number] = true;
    auto mark = numbers.begin();
    for (const BootOptionRecord& option : gBootOptions) {
        mark = std::ranges::find(mark, numbers.end(), gFreeBootOptionNumber);
        if (mark == numbers.end()) break;
        if (named[option.number]) continue;
        *mark = option.number;
        named[option.number] = true;
    }
    return numbers;
}

// The options by number, for lookups in a long order.
std::vector<const BootOptionRecord*> OptionsByNumber() {
    std::vector<const BootOptionRecord*> options;
    for (const BootOptionRecord& option : gBootOptions) options.push_back(&option);
    std::ranges::sort(options, {}, &BootOptionRecord::number);
    return options;
}

bool IsOptionDisabled(const BootOptionRecord& option, DisabledTest test) {
    if (test == DisabledTest::Attributes) return !option.IsActive();
    return std::ranges::count(EditedBootOrder(), option.number) == 0;
}

bool IsMemberDisabled(const BootOptionRecord& option, size_t member, DisabledTest test) {
    const auto group = EditedLegacyGroup(option);
    if (!group) return true;
    if (test == DisabledTest::EditedOrder) return !group->Contains(option.members[member].bbsIndex);
    return member >= group->words.size() || IsDisabledIndexWord(group->words[member]);
}

}  // namespace

uint16_t CountBootNowEntries() {
    size_t count = 0;
    for (const BootOptionRecord& option : gBootOptions) count += EntryCount(option);
    return static_cast<uint16_t>(count);
}

void PublishBootNowCount() { KeepFirmwareValueAs(kBootNowCount, CountBootNowEntries()); }

std::vector<BootNowTarget> ListBootNowEntries(EntryOrder order) {
    const std::vector<const BootOptionRecord*> options = OptionsByNumber();
    std::vector<BootNowTarget> entries;
    for (const uint16_t number : NumbersIn(order)) {
        const auto found = std::ranges::lower_bound(options, number, {}, &BootOptionRecord::number);
        if (found == options.end() || (*found)->number != number) break;
        for (size_t member = 0; member < EntryCount(**found); ++member) entries.push_back({*found, member});
    }
    return entries;
}

std::optional<BootNowTarget> FindBootNowEntry(size_t entry, EntryOrder order) {
    const std::vector<BootNowTarget> entries = ListBootNowEntries(order);
    return entry < entries.size() ? std::optional{entries[entry]} : std::nullopt;
}

std::optional<std::u16string> BootNowEntryName(const BootNowTarget& target) {
    if (target.option->IsHidden()) return std::nullopt;
    return target.option->IsLegacy() ? target.option->members[target.member].name : target.option->description;
}

std::optional<std::u16string> GetBootNowEntryName(size_t entry, EntryOrder order) {
    const auto target = FindBootNowEntry(entry, order);
    return target ? BootNowEntryName(*target) : std::nullopt;
}

bool IsBootNowTargetDisabled(const BootNowTarget& target, DisabledTest test) {
    const auto [option, member] = target;
    return IsOptionDisabled(*option, test) || (option->IsLegacy() && IsMemberDisabled(*option, member, test));
}

bool IsBootNowEntryDisabled(size_t entry, EntryOrder order, DisabledTest test) {
    const auto target = FindBootNowEntry(entry, order);
    return target && IsBootNowTargetDisabled(*target, test);
}

EFI_STATUS BuildBootNowList() {
    SignalSetupEntered();
    // The reload brings back the stored order, which still names the options deleted since the last save.
    RestoreDeletedOptions();
    PublishBootNowCount();
    LoadVariableCache();
    SetTextScreenSize(kWideScreenColumns, kWideScreenRows);

    gBootNowList.clear();
    const uint16_t count = ReadFirmwareValueAs<uint16_t>(kBootNowCount).value_or(kCountWhenUnpublished);
    const std::vector<BootNowTarget> entries = ListBootNowEntries();
    for (uint16_t index = 0; index < count; ++index) {
        gBootNowList.push_back({index < entries.size() ? BootNowEntryName(entries[index]) : std::nullopt, index});
    }
    return EFI_SUCCESS;
}

void BootChosenBootNowEntry() {
    if (gEnterSetupRequest) return;
    const size_t chosen = gBootNowChoice;
    BootBootNowEntry(chosen);
    for (size_t entry = 0; entry < gBootNowList.size(); ++entry) {
        if (entry != chosen && !IsBootNowEntryDisabled(entry)) BootBootNowEntry(entry);
    }
}
