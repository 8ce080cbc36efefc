#include "board/platform/input_activity.h"

#include "uefi/hardware.h"

namespace board {
namespace {

// The event loop polls once to drain the queue, and draws the outcome only in its following passes.
constexpr int kPollsUntilIdle = 4;

int gPollsLeft = 0;

}  // namespace

void NoteInputTaken() { gPollsLeft = kPollsUntilIdle; }

void NoteEmptyKeyPoll() {
    if (gPollsLeft > 0 && --gPollsLeft == 0) hw::WritePort8(kInputIdlePort, '.');
}

}  // namespace board
