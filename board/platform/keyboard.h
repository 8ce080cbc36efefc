// The key-code input protocol, over the console's Text Input Ex.
#pragma once

namespace board {

void InstallKeyCodeInput();

}  // namespace board
