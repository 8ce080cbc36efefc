#include "engine/boot/options/bbs_table.h"

#include "engine/boot/options/boot_order.h"
#include "engine/boot/options/legacy_order.h"
#include "uefi/base/protocols.h"

namespace {

void ResetPriorities(const BbsTable& table) {
    for (BBS_TABLE& entry : table.entries) {
        if (entry.BootPriority < BBS_DO_NOT_BOOT_FROM) entry.BootPriority = BBS_LOWEST_PRIORITY;
    }
}

// Rules out the disabled members of the options' groups, and numbers those enabled ones that `wanted` accepts.
void AssignGroupPriorities(const BbsTable& table, std::span<const uint16_t> options, uint16_t nextPriority,
                           bool (*wanted)(uint16_t priority)) {
    const Bytes order = ReadVariable(kLegacyDevOrderVariable).value_or(Bytes{});
    for (const uint16_t number : options) {
        const BootOptionRecord* option = FindBootOption(number);
        const auto group =
            option && !option->members.empty() ? ReadLegacyGroup(order, option->groupOffset) : std::nullopt;
        if (!group) continue;

        for (const BootOptionMember& member : option->members) {
            BBS_TABLE* entry = table.Find(member.bbsIndex);
            if (entry && !group->Contains(member.bbsIndex)) entry->BootPriority = BBS_DO_NOT_BOOT_FROM;
        }
        for (const uint16_t word : group->words) {
            BBS_TABLE* entry = IsDisabledIndexWord(word) ? nullptr : table.Find(word);
            if (entry && wanted(entry->BootPriority)) entry->BootPriority = nextPriority++;
        }
    }
}

}  // namespace

DevicePath BbsTable::PathOf(size_t index) const {
    const BBS_TABLE* entry = Find(index);
    return entry ? DevicePath::Of(entry->DeviceHandle) : DevicePath{};
}

EFI_LEGACY_BIOS_PROTOCOL* LocateLegacyBios() { return Locate<EFI_LEGACY_BIOS_PROTOCOL>(); }

std::optional<BbsTable> GetBbsTable() {
    auto* bios = LocateLegacyBios();
    uint16_t driveCount = 0, entryCount = 0;
    HDD_INFO* drives = nullptr;
    BBS_TABLE* entries = nullptr;
    if (!bios || EFI_ERROR(bios->GetBbsInfo(bios, &driveCount, &drives, &entryCount, &entries)) || !entries)
        return std::nullopt;
    return BbsTable{{entries, entryCount}, {drives, drives ? driveCount : 0u}};
}

EFI_STATUS PrepareBbsPriorities(const BootOptionRecord& option, std::span<const uint16_t> remainingOrder) {
    const auto table = GetBbsTable();
    if (!table) return EFI_NOT_FOUND;
    ResetPriorities(*table);
    AssignGroupPriorities(*table, remainingOrder.empty() ? std::span{&option.number, 1} : remainingOrder, 0,
                          [](uint16_t priority) { return priority != 0 && priority != BBS_DO_NOT_BOOT_FROM; });
    return EFI_SUCCESS;
}

EFI_STATUS PrioritiseLegacyGroupMember(const BootOptionRecord& option, size_t member) {
    const auto table = GetBbsTable();
    BBS_TABLE* chosen =
        table && member < option.members.size() ? table->Find(option.members[member].bbsIndex) : nullptr;
    if (!chosen) return EFI_NOT_FOUND;
    ResetPriorities(*table);
    chosen->BootPriority = 0;
    AssignGroupPriorities(*table, StoredBootOrder(), 1,
                          [](uint16_t priority) { return priority == BBS_LOWEST_PRIORITY; });
    return EFI_SUCCESS;
}
