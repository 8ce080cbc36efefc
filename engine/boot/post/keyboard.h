// The keyboard as the POST screen and its prompts read it. Prompts run inside a notification, so every wait polls.
#pragma once

#include "uefi/vendor/key_code_input.h"

// The instance on the console-input handle, or null.
KeyCodeInputProtocol* ConsoleKeyCodeInput();

// Skips modifiers pressed alone.
KeyRecord WaitForKeyRecord();

EFI_INPUT_KEY WaitForConsoleKey();

// Drops the keys typed ahead.
void ResetConsoleInput();
