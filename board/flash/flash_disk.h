// The disk that stands in for the board's flash chip. The driver's firmware volume lies at its start.
#pragma once

#include "uefi/base/bytes.h"
#include "uefi/protocol/block_io.h"
#include "uefi/protocol/device_path.h"

namespace board {

/// Found by its place on the bus, so that it is known whatever it holds.
constexpr PciNode kFlashDiskSlot{.Function = 0, .Device = 0x10};

EFI_BLOCK_IO_PROTOCOL* FindFlashDisk();

/// Returns null, or what is wrong in words for the user.
const char* ReadFlashVolume(Bytes& volume);

}  // namespace board
