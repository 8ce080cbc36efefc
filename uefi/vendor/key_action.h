// What a key or a pointer event means to the setup screens, text and graphical alike.
#pragma once

#include <cstdint>

enum class KeyActionCode : uint32_t {
    None = 0,
    Left = 1,
    Right = 2,
    Up = 3,
    Down = 4,
    PageUp = 5,
    PageDown = 6,
    Tab = 7,
    ShiftTab = 8,
    Select = 9,
    Plus = 10,
    Minus = 11,
    Backspace = 12,
    Escape = 13,
    Letter = 14,
    Digit = 15,
    ScrollHelpUp = 16,
    ScrollHelpDown = 17,
    Home = 18,
    End = 19,
    PointerClick = 20,
    PointerMove = 21,
    PointerRelease = 22,
    Space = 24,
};

enum class TextPointerEvent : uint32_t { None = 0, RightClick = 1, Click = 2, DoubleClick = 4, Move = 6, Release = 9 };

/// A pointer event on the text screen, in cells.
struct PointerRecord {
    uint32_t row = 0;
    uint32_t column = 0;
    TextPointerEvent event = TextPointerEvent::None;
};
