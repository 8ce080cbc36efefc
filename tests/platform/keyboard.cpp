/*
 * Feeds scripted key presses to firmware code through both text input protocols, which share one
 * buffer of arrived keys. Queued keys wait in a script, and HasKey moves at most one of them into
 * the buffer, once a reader has found the buffer empty and the gap since the last read has passed.
 * Arrive is the one way into the buffer, so registered watches see typed-ahead keys too. Reads,
 * event polls and resets all work on the same lasting Keyboard.
 */
#include "tests/platform/keyboard.h"

#include <deque>
#include <list>

#include "tests/platform/clock.h"
#include "tests/platform/internal.h"
#include "uefi/base/protocols.h"

namespace platform {
namespace {

using namespace std::chrono_literals;

constexpr Duration kTimeBetweenKeys = 20ms;
constexpr Duration kEmptyReadTime = 1ms;

struct KeyWatch {
    EFI_KEY_DATA key;
    EFI_KEY_NOTIFY_FUNCTION notify;
};

struct Keyboard {
    EFI_SIMPLE_TEXT_INPUT_PROTOCOL input;
    EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL inputEx;
    std::deque<Key> script;
    std::deque<EFI_KEY_DATA> buffer;
    // A list, because an element's address is the handle given out and must stay valid while other
    // watches come and go.
    std::list<KeyWatch> watches;
    EFI_KEY_TOGGLE_STATE toggles = EFI_TOGGLE_STATE_VALID;
    // True at the start, with a zero nextKeyTime, so the first queued key arrives at the first
    // poll.
    bool foundEmpty = true;
    Duration nextKeyTime{};
};

void Arrive(const Key& key) {
    Keyboard& keyboard = Lasting<Keyboard>();
    EFI_KEY_DATA data{{key.scanCode, key.character}, {EFI_SHIFT_STATE_VALID | key.modifiers, keyboard.toggles}};
    keyboard.buffer.push_back(data);
    // Walks a copy, so that a notify function may add or remove watches meanwhile. One removed
    // during the walk can still be called for this key.
    for (const KeyWatch& watch : std::list{keyboard.watches}) {
        const uint32_t wantedShift = watch.key.KeyState.KeyShiftState;
        if (watch.key.Key.ScanCode != key.scanCode || watch.key.Key.UnicodeChar != key.character) continue;
        // A wanted state of zero takes the key with any modifiers; otherwise the whole state must
        // be equal, EFI_SHIFT_STATE_VALID included.
        if (wantedShift == 0 || wantedShift == data.KeyState.KeyShiftState) watch.notify(&data);
    }
}

bool HasKey() {
    Keyboard& keyboard = Lasting<Keyboard>();
    if (!keyboard.buffer.empty()) return true;
    // The exchange comes first, so a poll that is too early still counts as finding the keyboard
    // empty. After a read at 100 ms, the first empty poll only sets the flag, even at 130 ms; a
    // later poll delivers from 120 ms on.
    const bool due = std::exchange(keyboard.foundEmpty, true) && Now() >= keyboard.nextKeyTime;
    if (!due || keyboard.script.empty()) return false;
    const Key key = keyboard.script.front();
    keyboard.script.pop_front();
    Arrive(key);
    return true;
}

EFI_STATUS ReadKeyStrokeEx(EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL*, EFI_KEY_DATA* key) {
    if (!key) return EFI_INVALID_PARAMETER;
    Keyboard& keyboard = Lasting<Keyboard>();
    if (!HasKey()) {
        *key = {};
        // Without this, a loop that does nothing but read would hold virtual time still, and the
        // next key would not fall due.
        PassTime(kEmptyReadTime);
        return EFI_NOT_READY;
    }
    *key = keyboard.buffer.front();
    keyboard.buffer.pop_front();
    keyboard.foundEmpty = false;
    keyboard.nextKeyTime = Now() + kTimeBetweenKeys;
    return EFI_SUCCESS;
}

EFI_STATUS ReadKeyStroke(EFI_SIMPLE_TEXT_INPUT_PROTOCOL*, EFI_INPUT_KEY* key) {
    EFI_KEY_DATA data;
    const EFI_STATUS status = ReadKeyStrokeEx(nullptr, &data);
    *key = data.Key;
    return status;
}

EFI_EVENT CreateKeyEvent() {
    const auto poll = [](EFI_EVENT event, void*) {
        if (HasKey()) gBS->SignalEvent(event);
    };
    EFI_EVENT event = nullptr;
    gBS->CreateEvent(EVT_NOTIFY_WAIT, TPL_NOTIFY, poll, nullptr, &event);
    return event;
}

}  // namespace

void QueueKeys(std::initializer_list<Key> keys) {
    for (const Key& key : keys) Lasting<Keyboard>().script.push_back(key);
}

void QueueText(std::u16string_view text) {
    for (const char16_t character : text) QueueKeys({character});
}

void TypeAhead(std::initializer_list<Key> keys) {
    for (const Key& key : keys) Arrive(key);
}

size_t KeysWaiting() { return Lasting<Keyboard>().script.size() + Lasting<Keyboard>().buffer.size(); }

void SetUpKeyboard() {
    const auto reset = [](auto*, bool) {
        // Drops only keys that have arrived; those in the script still come.
        Lasting<Keyboard>().buffer.clear();
        return EFI_SUCCESS;
    };
    Keyboard& keyboard = Lasting<Keyboard>();
    keyboard.input = {reset, ReadKeyStroke, CreateKeyEvent()};
    keyboard.inputEx = {
        .Reset = reset,
        .ReadKeyStrokeEx = ReadKeyStrokeEx,
        .WaitForKeyEx = CreateKeyEvent(),
        .SetState =
            [](auto*, EFI_KEY_TOGGLE_STATE* state) {
                Lasting<Keyboard>().toggles = *state;
                return EFI_SUCCESS;
            },
        .RegisterKeyNotify =
            [](auto*, EFI_KEY_DATA* key, EFI_KEY_NOTIFY_FUNCTION notify, void** handle) {
                *handle = &Lasting<Keyboard>().watches.emplace_back(*key, notify);
                return EFI_SUCCESS;
            },
        .UnregisterKeyNotify =
            [](auto*, void* handle) {
                const auto isIt = [handle](const KeyWatch& watch) { return &watch == handle; };
                return Lasting<Keyboard>().watches.remove_if(isIt) ? EFI_SUCCESS : EFI_INVALID_PARAMETER;
            },
    };
    Install(gST->ConsoleInHandle, keyboard.input);
    Install(gST->ConsoleInHandle, keyboard.inputEx);
    gST->ConIn = &keyboard.input;
}

}  // namespace platform
