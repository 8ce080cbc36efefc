// Gives every SATA disk the ATA security feature, which the virtual machine's disks lack.
#pragma once

#include <cstdint>

#include "uefi/types.h"

namespace board {

/// What a drive would keep on its own media, in the variable "DriveLock" and its port number. It protects nothing.
struct DriveLock {
    static constexpr EFI_GUID kGuid = "9C41E7A3-2D58-4B6F-8A10-5F3B7C92D4E8"_guid;

    /// The CRC-32 of the user and of the master password in their 32-byte form; 0 when there is none.
    uint32_t checksums[2];
};

/// A disk with a user password starts locked: it loses its file systems and refuses reads.
void InstallDriveLocks();

}  // namespace board
