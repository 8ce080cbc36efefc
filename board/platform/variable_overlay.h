// Global variables that the stock firmware keeps for itself, and that the driver needs to own.
#pragma once

namespace board {

/// Until boot services end, redirects reads and writes of these variables to ones of the board.
void InstallVariableOverlay();

}  // namespace board
