// The part of a boot manager that the driver leaves to the board: making boot options for the disks.
#pragma once

#include <string>

#include "uefi/protocol/disk_info.h"

namespace board {

/// The virtual machine hands the board over on a file system of its own, which is no drive of the user's.
void HideOwnVolume();

/// Drops the stock firmware's options for its own menu, and appends one for each bootable volume that has none.
void RefreshBootOptions();

/// Empty when the disk does not identify itself.
std::u16string AtaModelName(EFI_DISK_INFO_PROTOCOL& disk);

}  // namespace board
