// The tables of Boot#### and Driver#### options, which the rest of the boot side works on.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "uefi/base/device_path.h"

// One device of a legacy option's group.
struct BootOptionMember {
    uint16_t bbsIndex = 0;
    std::u16string name;
};

struct BootOptionRecord {
    static constexpr uint32_t kActive = 0x1;
    static constexpr uint32_t kHidden = 0x8;

    uint16_t number = 0;
    std::u16string variableName;
    uint32_t attributes = 0;
    std::u16string description;
    DevicePath devicePath;
    Bytes furtherPaths;  // The rest of the file path list.
    Bytes optionalData;

    // Legacy options only: where the group lies in LegacyDevOrder, and its devices.
    size_t groupOffset = 0;
    std::vector<BootOptionMember> members;

    bool IsActive() const { return attributes & kActive; }
    bool IsHidden() const { return attributes & kHidden; }
    // A legacy option starts with a BBS node and stands for all devices of that node's type.
    bool IsLegacy() const { return BbsType().has_value(); }
    std::optional<uint16_t> BbsType() const;
};

// A pointer into a table is good until the next enumeration, deletion or discard.
using OptionTable = std::vector<BootOptionRecord>;

extern OptionTable gBootOptions;
extern OptionTable gDriverOptions;

// The highest numbers not in use. They also stand for "Disabled" in priority lists and edited orders.
extern uint16_t gFreeBootOptionNumber;
extern uint16_t gFreeDriverOptionNumber;

// Rebuilds both tables and the hot keys from the variables, then repairs the orders. A fast boot reads one option only.
EFI_STATUS EnumerateBootOptions();

// False before the first enumeration and on a fast boot.
bool AreOptionTablesComplete();

// The number in a name that is the prefix and four hexadecimal digits, in any case.
std::optional<uint16_t> MatchNumberedName(const std::u16string& name, std::u16string_view prefix);

// The record without its name and number; nothing for a value whose lengths do not hold together.
std::optional<BootOptionRecord> ParseLoadOption(ByteView value);

BootOptionRecord* FindOption(OptionTable& table, uint16_t number);
BootOptionRecord* FindBootOption(uint16_t number);
BootOptionRecord* FindDriverOption(uint16_t number);

// A legacy option is named after the first device of its group.
std::optional<std::u16string> GetBootOptionName(const BootOptionRecord& option);

// Chooses the n-th visible legacy option for the legacy priorities page.
void SelectLegacyGroup(size_t n);
BootOptionRecord* SelectedLegacyGroup();
// Tells that page, through the value cache, how many members it needs rows for.
void PublishLegacyMemberCount();
