// Tells whoever feeds the virtual machine when its input has been dealt with. Setup drops keys that arrive faster than
// it draws, so a script must wait for this between two of them.
#pragma once

#include <cstdint>

namespace board {

/// One byte goes here each time that the firmware has taken input and come back for more.
constexpr uint16_t kInputIdlePort = 0xEA;

void NoteInputTaken();
void NoteEmptyKeyPoll();

}  // namespace board
