// The keys of the POST screen, each of which leaves a request for the boot flow.
#pragma once

#include <string>

#include "uefi/base/event.h"

// A wanted pair of left and right modifiers accepts either key; a modifier that is not wanted fails the match.
bool MatchShiftState(uint32_t keyState, uint32_t wantedState);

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
