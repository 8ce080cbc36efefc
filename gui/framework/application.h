// What the event loop needs of the application above it, which defines these functions.
#pragma once

#include "uefi/vendor/key_action.h"
#include "uefi/vendor/key_code_input.h"

// The engine's action for a key.
KeyActionCode TranslateKey(const KeyRecord& key);

// Called in every pass of the main loop: shows the page that a handler asked for, if one did.
void ShowRequestedPage();

// Called in every pass of the main loop: takes in the form sets that other drivers have added, changed or removed.
void ApplyFormChanges();
