// The board's side of the console: its text mode, Console Control, and the board's own messages.
#pragma once

#include <string_view>

namespace board {

/// Switches to the mode of 100 x 31 cells that the driver's text screen is made for.
void SelectSetupTextMode();

// Adds the Cyrillic and East Asian glyphs that text-mode screens need and a stock font lacks.
void InstallConsoleFont();

void InstallConsoleControl();

/// A line for the user, which is logged too.
void ShowOnConsole(std::string_view line);

}  // namespace board
