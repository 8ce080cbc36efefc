// The key-code input protocol, over the console's Text Input Ex.
#pragma once

namespace board {

void InstallKeyCodeInput();

// Makes a character the next key read, as if it had been typed.
void InjectKey(char16_t character);

}  // namespace board
