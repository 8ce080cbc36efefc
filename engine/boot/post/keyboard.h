// The keyboard as the POST screen and its prompts read it. Prompts run inside a notification, so every wait polls.
#pragma once

#include "uefi/vendor/key_code_input.h"

// The instance on the console-input handle, or null.
KeyCodeInputProtocol* ConsoleKeyCodeInput();

// Takes one key and drops those typed after it. A modifier pressed alone is EFI_NOT_READY.
EFI_STATUS ReadFirstKey(KeyCodeInputProtocol& input, KeyRecord& key);

// Skips modifiers pressed alone.
KeyRecord WaitForKeyRecord();

EFI_INPUT_KEY WaitForConsoleKey();

// Drops the keys typed ahead.
void ResetConsoleInput();
