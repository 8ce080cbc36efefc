// A compatibility support module that has a table of devices and boots none of them.
#pragma once

#include <string>

#include "uefi/base/device_path.h"
#include "uefi/protocol/legacy_bios.h"

struct LegacyGroupSpec {
    BbsDeviceType type;
    std::vector<uint16_t> words;
};

/// A value of LegacyDevOrder.
Bytes LegacyOrder(const std::vector<LegacyGroupSpec>& groups);
/// The path of the boot option that stands for a group.
DevicePath LegacyPath(BbsDeviceType type);

/// Installs itself when it is made.
class LegacyBios : public EFI_LEGACY_BIOS_PROTOCOL {
public:
    LegacyBios();

    /// Devices get the BBS indices 0, 1, 2 and so on. The description may be empty.
    void AddDevice(BbsDeviceType type, const std::string& description, EFI_HANDLE handle = nullptr);

    std::vector<BBS_TABLE> table;
    std::vector<HDD_INFO> drives;
    /// The priorities of all devices at each call of LegacyBoot.
    std::vector<std::vector<uint16_t>> boots;
};
