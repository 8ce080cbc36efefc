// The board's pointer device, for the length of a visit.
#pragma once

#include "uefi/vendor/extended_pointer.h"

// Null outside a visit.
ExtendedPointerProtocol* SessionPointer();

// Finds the device and hands it to the event loop. False when the board has none.
bool OpenPointer(uint32_t screenWidth, uint32_t screenHeight);
void ClosePointer();

void PausePointer();
void ResumePointer();

// Forgets the clicks and moves that came while nothing read the device, as during long work. A button still held
// then counts as pressed before, so its release clicks nothing.
void DropPointerInput();

// Shows or hides the cursor, as around a progress display.
void ShowPointerCursor(bool visible);

// True during a press or a drag, which periodic refreshes must not disturb.
bool IsPointerBusy();
