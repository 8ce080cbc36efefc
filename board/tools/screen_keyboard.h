// The board's hosted tool: a small on-screen keyboard that setup shows beside a field that was clicked.
#pragma once

namespace board {

// Does nothing unless the On-Screen Tool setting is on.
void InstallScreenKeyboard();

}  // namespace board
