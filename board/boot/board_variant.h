// Tells the driver which memory controller the simulated chipset has.
#pragma once

namespace board {

void InstallBoardVariant();

}  // namespace board
