// The legacy BIOS's table of boot devices, and the priorities that it boots them by.
#pragma once

#include "engine/boot/options/boot_options.h"
#include "uefi/protocol/legacy_bios.h"

// Null on a platform without a compatibility support module.
EFI_LEGACY_BIOS_PROTOCOL* LocateLegacyBios();

// Both tables stay the legacy BIOS's own.
struct BbsTable {
    std::span<BBS_TABLE> entries;
    std::span<const HDD_INFO> drives;

    // Null for an index beyond the table.
    BBS_TABLE* Find(size_t index) const { return index < entries.size() ? &entries[index] : nullptr; }
    // Empty when the entry has no device handle or that has no path.
    DevicePath PathOf(size_t index) const;
};

std::optional<BbsTable> GetBbsTable();

// Ranks the devices of the legacy options among the remaining ones or, when there are none, of this option alone.
EFI_STATUS PrepareBbsPriorities(const BootOptionRecord& option, std::span<const uint16_t> remainingOrder);

// Puts one device first, and the devices of all legacy options behind it.
EFI_STATUS PrioritiseLegacyGroupMember(const BootOptionRecord& option, size_t member);
