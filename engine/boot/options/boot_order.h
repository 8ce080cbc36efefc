// Keeps BootOrder and DriverOrder in step with the option tables, and applies the edits made to them in setup.
#pragma once

#include "engine/boot/options/boot_options.h"

// Active options first, then inactive ones, hidden ones last; each option exactly once.
void RepairBootOrder();
void RepairDriverOrder();

// Turns a stored BootOrder, DriverOrder or LegacyDevOrder into the form that setup edits, in which whatever is
// disabled has the free option number. The value of any other variable is left alone.
void MarkDisabledOrderEntries(size_t variableIndex, std::span<uint8_t> value);

// The whole edited order after the position at that byte offset has been given to the option.
Bytes MoveBootOrderEntry(uint16_t number, size_t offset);
Bytes MoveDriverOrderEntry(uint16_t number, size_t offset);

// The option leaves the table and the edited order at once; its variable goes with the next save.
EFI_STATUS DeleteBootOption(uint16_t number);
EFI_STATUS DeleteDriverOption(uint16_t number);

// Takes back the deletions since the last save.
void RestoreDeletedOptions();

// Turn the edited order into the options' active bits and the stored order.
EFI_STATUS CommitBootOrder();
EFI_STATUS CommitDriverOrder();
