// Turns key strokes and timer ticks into the actions that drive the text dialogs and controls.
#pragma once

#include <atomic>
#include <optional>
#include <variant>

#include "uefi/base/event.h"
#include "uefi/vendor/key_action.h"
#include "uefi/vendor/key_code_input.h"

struct TimerTicks {
    uint32_t count = 0;
};

/// Nothing, a key, the ticks since the last ones were fetched, or a pointer event.
class Action {
public:
    Action() = default;
    Action(const KeyRecord& key) : data_(key) {}
    Action(TimerTicks ticks) : data_(ticks) {}
    Action(const PointerRecord& pointer) : data_(pointer) {}

    bool Empty() const { return data_.index() == 0; }
    bool IsTick() const { return std::holds_alternative<TimerTicks>(data_); }
    const KeyRecord* Key() const { return std::get_if<KeyRecord>(&data_); }
    const PointerRecord* Pointer() const { return std::get_if<PointerRecord>(&data_); }

    /// What the hooks make of the key or the pointer event.
    KeyActionCode Code() const;
    /// None for anything but a key.
    KeyActionCode KeyCode() const { return Key() ? Code() : KeyActionCode::None; }

    /// Consumes the action, so that nobody after the caller sees it.
    void Clear() { data_ = {}; }

private:
    std::variant<std::monostate, KeyRecord, TimerTicks, PointerRecord> data_;
};

/// Its 100 ms timer runs for as long as it lives.
class ActionSource {
public:
    ActionSource();
    ActionSource(const ActionSource&) = delete;
    ActionSource& operator=(const ActionSource&) = delete;

    /// The stored action if there is one, else pending ticks, else a key; false when nothing came within 50 ms.
    bool GetAction();
    void ClearAction() { action.Clear(); }
    /// Both in turn.
    bool NextAction();

    /// Whoever has pointer input stores it here.
    Action action;

private:
    std::atomic<uint32_t> pendingTicks_ = 0;
    Event timer_;
};

/// Waits up to 50 ms for one key, and drops whatever was typed after it.
std::optional<KeyRecord> ReadKeyWithTimeout();
