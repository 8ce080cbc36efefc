// The keys of the POST screen, each of which leaves a request for the boot flow.
#pragma once

#include <span>
#include <string>

#include "engine/boot/post/boot_flow_action.h"
#include "uefi/base/event.h"
#include "uefi/vendor/key_code_input.h"

// A wanted pair of left and right modifiers accepts either key; a modifier that is not wanted fails the match.
bool MatchShiftState(uint32_t keyState, uint32_t wantedState);

// A check that claims a key returns what the boot flow is to run for it; otherwise null.
using KeyCheck = BootFlowHandler (*)(char16_t character, uint16_t scanCode, uint32_t shiftState);

// The first check that claims the key decides what the request of a registered key runs.
bool MatchRegisteredHotKey(const KeyRecord& key, std::span<const KeyCheck> checks);

// Handles one key and drops those typed ahead. Returns the status of the last read.
EFI_STATUS PollPostHotKeys();

// Rebuilds the table of Key#### hot keys, and announces in BootOptionSupport that they work.
void LoadBootHotKeys();
void ClearBootHotKeys();

// Skips a variable that is malformed or whose boot option has changed since it was made.
void AddBootHotKey(const std::u16string& variableName);

// Boots the option of the last Key#### hot key pressed.
EFI_STATUS BootHotKeyOption();

// A timer that a platform build may arm for POST work of its own; it never outlives POST.
extern Event gSecondaryPostTimer;
void CloseSecondaryPostTimer();
