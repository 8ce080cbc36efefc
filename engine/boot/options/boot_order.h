// Keeps BootOrder and DriverOrder in step with the option tables, and applies the edits made to them in setup.
#pragma once

#include "engine/boot/options/boot_options.h"
#include "uefi/base/variable.h"

constexpr VariableId kBootOrderVariable{u"BootOrder"};
constexpr EFI_GUID kBootManagerGuid = "B4909CF3-7B93-4751-9BD8-5BA8220B9BB2"_guid;

using OptionOrder = std::vector<uint16_t>;

OptionOrder StoredBootOrder();
// As the value cache holds it, and never longer than the table.
OptionOrder EditedBootOrder();

// Each entry that belongs behind changes places with the nearest later one that does not. Those keep their order.
template <typename Predicate>
void SwapToBack(std::vector<uint16_t>& entries, Predicate belongsBehind) {
    size_t front = 0;
    for (uint16_t& entry : entries) {
        if (!belongsBehind(entry)) std::swap(entries[front++], entry);
    }
}

// Active options first, then inactive ones, hidden ones last; each option exactly once.
void RepairBootOrder();
void RepairDriverOrder();

// Turns a stored BootOrder, DriverOrder or LegacyDevOrder into the form that setup edits, in which whatever is
// disabled has the free option number. The value of any other variable is left alone.
void MarkDisabledOrderEntries(size_t variableIndex, MutableByteView value);

// The whole edited order after the position at that byte offset has been given to the option.
Bytes MoveBootOrderEntry(uint16_t number, size_t offset);
Bytes MoveDriverOrderEntry(uint16_t number, size_t offset);
// The same among the devices of a legacy group.
void MoveLegacyGroupEntry(std::vector<uint16_t>& words, size_t position, uint16_t word);

// The option leaves the table and the edited order at once; its variable goes with the next save.
EFI_STATUS DeleteBootOption(uint16_t number);
EFI_STATUS DeleteDriverOption(uint16_t number);

// Takes back the deletions since the last save.
void RestoreDeletedOptions();
// For when the tables are read anew.
void ForgetDeletedOptions();

// Turn the edited order into the options' active bits and the stored order.
EFI_STATUS CommitBootOrder();
EFI_STATUS CommitDriverOrder();
