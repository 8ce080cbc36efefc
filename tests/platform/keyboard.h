// The keyboard behind ConIn and its Text Input Ex protocol.
#pragma once

#include <initializer_list>
#include <string_view>

#include "uefi/protocol/simple_text_input_ex.h"

namespace platform {

struct Key {
    /// The key that gives the character.
    constexpr Key(char16_t character) : character(character) {}
    static constexpr Key Scan(uint16_t scanCode) {
        Key key{CHAR_NULL};
        key.scanCode = scanCode;
        return key;
    }
    /// With modifiers such as EFI_LEFT_CONTROL_PRESSED held.
    constexpr Key With(uint32_t held) const {
        Key key = *this;
        key.modifiers |= held;
        return key;
    }

    char16_t character;
    uint16_t scanCode = SCAN_NULL;
    uint32_t modifiers = 0;
};

namespace keys {

constexpr Key kEnter{CHAR_CARRIAGE_RETURN};
constexpr Key kBackspace{CHAR_BACKSPACE};
constexpr Key kTab{CHAR_TAB};
constexpr Key kShiftTab = kTab.With(EFI_LEFT_SHIFT_PRESSED);
constexpr Key kUp = Key::Scan(SCAN_UP);
constexpr Key kDown = Key::Scan(SCAN_DOWN);
constexpr Key kLeft = Key::Scan(SCAN_LEFT);
constexpr Key kRight = Key::Scan(SCAN_RIGHT);
constexpr Key kHome = Key::Scan(SCAN_HOME);
constexpr Key kEnd = Key::Scan(SCAN_END);
constexpr Key kPageUp = Key::Scan(SCAN_PAGE_UP);
constexpr Key kPageDown = Key::Scan(SCAN_PAGE_DOWN);
constexpr Key kInsert = Key::Scan(SCAN_INSERT);
constexpr Key kDelete = Key::Scan(SCAN_DELETE);
constexpr Key kEsc = Key::Scan(SCAN_ESC);
constexpr Key kF1 = Key::Scan(SCAN_F1);
constexpr Key kF2 = Key::Scan(SCAN_F2);
constexpr Key kF3 = Key::Scan(SCAN_F3);
constexpr Key kF4 = Key::Scan(SCAN_F4);
constexpr Key kF5 = Key::Scan(SCAN_F5);
constexpr Key kF6 = Key::Scan(SCAN_F6);
constexpr Key kF7 = Key::Scan(SCAN_F7);
constexpr Key kF8 = Key::Scan(SCAN_F8);
constexpr Key kF9 = Key::Scan(SCAN_F9);
constexpr Key kF10 = Key::Scan(SCAN_F10);
constexpr Key kF11 = Key::Scan(SCAN_F11);
constexpr Key kF12 = Key::Scan(SCAN_F12);

}  // namespace keys

/// Keys as a person presses them: each arrives only after the firmware has read the one before and then found the
/// keyboard empty, so code that drops type-ahead loses none.
void QueueKeys(std::initializer_list<Key> keys);
void QueueText(std::u16string_view text);
/// Keys that are all in the keyboard's buffer at once.
void TypeAhead(std::initializer_list<Key> keys);

size_t KeysWaiting();

}  // namespace platform
