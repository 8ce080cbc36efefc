// The part of a boot manager that the driver leaves to the board: making boot options for the disks.
#pragma once

namespace board {

/// Drops the stock firmware's options for its own menu, and appends one for each bootable volume that has none.
void RefreshBootOptions();

}  // namespace board
