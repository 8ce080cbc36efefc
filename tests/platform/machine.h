// The computer of a host test. It runs firmware code on a thread of its own, in strict turns with the test: the two
// never run at once, and the firmware only stops where it waits for time or for input.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string_view>

#include "tests/platform/keyboard.h"
#include "tests/platform/tablet.h"
#include "uefi/system_table.h"

namespace platform {

/// Sets up all services and gST, gBS and gRT, once. Enough for a test that only calls functions directly.
void PowerOn();

class Machine {
public:
    using Milliseconds = std::chrono::milliseconds;
    enum class State { Idle, Running, Returned, Reset, Halted };

    static constexpr Milliseconds kPatience{60'000};
    /// What the firmware gets to react to an input before the test looks.
    static constexpr Milliseconds kSettleTime{150};

    /// Powers on. A process has one machine.
    Machine();

    /// Makes the code the firmware's program; it runs during the calls below. Allowed again once it has returned.
    void Start(std::function<void()> program);

    /// With no program running, only the clock and its timers run.
    void RunFor(Milliseconds time);
    /// False when the time runs out or the firmware stops first. The condition is tried every virtual millisecond.
    [[nodiscard]] bool RunUntil(const std::function<bool()>& condition, Milliseconds limit = kPatience);
    /// Until the text console shows the text.
    [[nodiscard]] bool RunUntilShown(std::u16string_view text, Milliseconds limit = kPatience);
    /// Until the program returns, resets the system or halts; Running when it does none of these in time.
    State RunToEnd(Milliseconds limit = kPatience);

    /// Each of these runs until the firmware has taken the input and had time to react.
    void Press(std::initializer_list<Key> keys);
    void Press(Key key) { Press({key}); }
    void Type(std::u16string_view text);
    /// In pixels of the current display mode; these need PlugInTablet().
    void MovePointer(int x, int y);
    void SetButtons(uint8_t buttons);
    void Click(int x, int y, uint8_t button = kLeftButton);
    void Drag(int fromX, int fromY, int toX, int toY);
    void Scroll(int8_t notches);

    State CurrentState() const;
    /// Also records a reset asked for by code that the test called directly; that call returns.
    std::optional<EFI_RESET_TYPE> ResetType() const;

private:
    void RunUntilKeysRead();
};

}  // namespace platform
