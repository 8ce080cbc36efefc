// Keeps the groups of LegacyDevOrder and the members of the legacy (BBS) options in step with each other.
#pragma once

#include "engine/boot/options/boot_options.h"
#include "engine/boot/options/legacy_order.h"

// Rebuilds LegacyDevOrder to follow the legacy options of BootOrder, and gives each of those its members.
void BuildLegacyBootOptions();

// The default LegacyDevOrder with its groups in the order of BootOrder; nothing when the current value must stay.
std::optional<Bytes> SyncLegacyDevOrder(ByteView defaults);

// Stores the edited LegacyDevOrder and the list of devices disabled in it.
EFI_STATUS CommitLegacyBootOrder();

// The option's group as the value cache holds it.
std::optional<LegacyGroupEntry> EditedLegacyGroup(const BootOptionRecord& option);

std::optional<std::u16string> GetLegacyGroupName(const BootOptionRecord& option);

// Whether the cached LegacyDevOrder holds a sound group for the option, with its first device enabled.
bool IsLegacyGroupBootable(const BootOptionRecord& option);
