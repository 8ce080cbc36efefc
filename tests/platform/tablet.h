// A USB tablet like the virtual machine's, for the board's pointer driver to find. Tests use it through Machine.
#pragma once

#include <cstdint>

namespace platform {

constexpr uint8_t kLeftButton = 1;
constexpr uint8_t kRightButton = 2;

/// Before the board starts.
void PlugInTablet();

/// In pixels of the current display mode.
void MoveTabletTo(int x, int y);
void SetTabletButtons(uint8_t buttons);
/// Positive is away from the user.
void TurnTabletWheel(int8_t notches);

}  // namespace platform
