// The display names of legacy (BBS) devices.
#pragma once

#include "engine/boot/options/bbs_table.h"

// The legacy BIOS's description or, without one, the device's place and kind; then the drive's size.
std::u16string BuildLegacyMemberName(const BbsTable& table, size_t bbsIndex);

// As "Mac: 52:54:00:AB:01:02".
std::u16string MacName(const MacAddressNode& node);

// After the last messaging node that has a name.
std::optional<std::u16string> BuildDevicePathBootName(const DevicePath& path, size_t bbsIndex,
                                                      std::span<const HDD_INFO> drives);
