// The boot-now list: one entry for each UEFI option and for each device of a legacy group.
#pragma once

#include "engine/boot/options/boot_options.h"

// How entries are numbered. Every menu uses BootOrder.
enum class EntryOrder { Table, BootOrder };

enum class DisabledTest {
    Attributes,  // What the option's active bit and the group's marks say.
    EditedOrder  // Whether the edited orders still name the entry.
};

struct BootNowEntry {
    std::optional<std::u16string> name;  // None for a hidden option.
    uint16_t index = 0;
};

struct BootNowTarget {
    const BootOptionRecord* option;
    size_t member;  // Legacy options only.
};

extern std::vector<BootNowEntry> gBootNowList;
extern uint16_t gBootNowChoice;

uint16_t CountBootNowEntries();
void PublishBootNowCount();

std::optional<BootNowTarget> FindBootNowEntry(size_t entry, EntryOrder order);
std::optional<std::u16string> GetBootNowEntryName(size_t entry, EntryOrder order = EntryOrder::BootOrder);
bool IsBootNowEntryDisabled(size_t entry, EntryOrder order = EntryOrder::BootOrder,
                            DisabledTest test = DisabledTest::Attributes);

// All entries at once, for lists of them: FindBootNowEntry looks through the whole order for each one.
std::vector<BootNowTarget> ListBootNowEntries(EntryOrder order = EntryOrder::BootOrder);
std::optional<std::u16string> BootNowEntryName(const BootNowTarget& target);
bool IsBootNowTargetDisabled(const BootNowTarget& target, DisabledTest test = DisabledTest::Attributes);

// Asks for the setup password if it is due, and reloads the value cache, which drops unsaved edits.
EFI_STATUS BuildBootNowList();

// Boots gBootNowChoice and, if that comes back, every other enabled entry. Does nothing once setup is requested.
void BootChosenBootNowEntry();
