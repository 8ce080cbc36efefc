/*
 * Imitates a legacy BIOS by filling in the function pointers of the protocol structure, from which
 * the class derives. The lambdas capture nothing and get back to the object by casting `self`, so
 * tests can change the tables after the protocol is installed. The object must stay where it is
 * while the protocol is in use.
 */
#include "tests/support/legacy_bios.h"

#include "uefi/base/protocols.h"
#include "uefi/hardware.h"

Bytes LegacyOrder(const std::vector<LegacyGroupSpec>& groups) {
    ByteWriter order;
    // The length counts itself and the words but not the type: two words give 2 + 2 * 2 = 6.
    for (const auto& [type, words] : groups)
        order.U32(static_cast<uint32_t>(type))
            .U16(static_cast<uint16_t>(2 + 2 * words.size()))
            .Append(BytesOfElements(words));
    return order.Take();
}

DevicePath LegacyPath(BbsDeviceType type) { return DevicePath{}.AppendNode(BbsNode{static_cast<uint16_t>(type), 0}); }

LegacyBios::LegacyBios() : EFI_LEGACY_BIOS_PROTOCOL{} {
    // Hands out pointers into the vectors, so adding a device later can leave the caller with
    // stale ones.
    GetBbsInfo = [](auto* self, uint16_t* driveCount, HDD_INFO** driveInfo, uint16_t* count, BBS_TABLE** entries) {
        auto& bios = *static_cast<LegacyBios*>(self);
        *driveCount = static_cast<uint16_t>(bios.drives.size());
        *driveInfo = bios.drives.data();
        *count = static_cast<uint16_t>(bios.table.size());
        *entries = bios.table.data();
        return EFI_SUCCESS;
    };
    LegacyBoot = [](auto* self, const EFI_DEVICE_PATH_PROTOCOL*, uint32_t, void*) {
        auto& bios = *static_cast<LegacyBios*>(self);
        auto& priorities = bios.boots.emplace_back();
        // The priorities are copied, because the table may change before the next attempt.
        for (const BBS_TABLE& entry : bios.table) priorities.push_back(uint16_t{entry.BootPriority});
        return EFI_DEVICE_ERROR;
    };
    InstallOnNewHandle<EFI_LEGACY_BIOS_PROTOCOL>(*this);
}

void LegacyBios::AddDevice(BbsDeviceType type, const std::string& description, EFI_HANDLE handle) {
    constexpr uint16_t kTextSegment = 0xF000, kTextSize = 0x80;
    BBS_TABLE entry{};
    entry.BootPriority = BBS_LOWEST_PRIORITY;
    entry.DeviceType = type;
    entry.DeviceHandle = handle;
    if (!description.empty()) {
        entry.DescStringSegment = kTextSegment;
        // A slot of 0x80 bytes for each table index: the third device gets offset 0x100, hence
        // address 0xF0100. With its terminator, a description must fit in the slot.
        entry.DescStringOffset = static_cast<uint16_t>(table.size() * kTextSize);
        for (size_t i = 0; i <= description.size(); ++i)
            hw::WriteMmio8(kTextSegment * 16 + entry.DescStringOffset + i, description[i]);
    }
    table.push_back(entry);
}
