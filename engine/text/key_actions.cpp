/*
 * Turns key presses and pointer events into the action codes that controls act on. A key goes
 * through the table row by row and the first match wins; its character decides between letter,
 * digit and nothing only when no row fits. The colours are handed out by value, so a copy taken
 * earlier does not follow a later change of the global palette.
 */
#include "engine/text/key_actions.h"

#include "engine/boot/post/hot_keys.h"
#include "uefi/base/text.h"
#include "uefi/protocol/simple_text_output.h"

namespace {

constexpr uint32_t kEitherShift = EFI_SHIFT_STATE_VALID | EFI_LEFT_SHIFT_PRESSED | EFI_RIGHT_SHIFT_PRESSED;

struct KeyActionRow {
    KeyActionCode action;
    DialogKey key;
};

// A row that names only a scan code also demands DialogKey's default character and shift state, as
// MatchesKey compares all three. Tab and Shift+Tab have the same character and are told apart by
// shift state alone.
constexpr KeyActionRow kKeyActionTable[] = {
    {KeyActionCode::Select, {.character = CHAR_CARRIAGE_RETURN}},
    {KeyActionCode::Tab, {.character = CHAR_TAB}},
    {KeyActionCode::ShiftTab, {.character = CHAR_TAB, .shiftState = kEitherShift}},
    {KeyActionCode::Backspace, {.character = CHAR_BACKSPACE}},
    {KeyActionCode::Minus, {.character = u'-'}},
    {KeyActionCode::Space, {.character = u' '}},
    {KeyActionCode::Plus, {.character = u'+'}},
    {KeyActionCode::Left, {.scanCode = SCAN_LEFT}},
    {KeyActionCode::Right, {.scanCode = SCAN_RIGHT}},
    {KeyActionCode::Up, {.scanCode = SCAN_UP}},
    {KeyActionCode::Down, {.scanCode = SCAN_DOWN}},
    {KeyActionCode::Escape, {.scanCode = SCAN_ESC}},
    {KeyActionCode::PageUp, {.scanCode = SCAN_PAGE_UP}},
    {KeyActionCode::PageDown, {.scanCode = SCAN_PAGE_DOWN}},
    {KeyActionCode::ScrollHelpUp, {.character = u'k'}},
    {KeyActionCode::ScrollHelpDown, {.character = u'm'}},
    {KeyActionCode::Home, {.scanCode = SCAN_HOME}},
    {KeyActionCode::End, {.scanCode = SCAN_END}},
};

}  // namespace

// Focus changes the foreground alone: the backgrounds are the same light grey with and without it.
ControlColors gDefaultControlColors = {
    .background = EFI_BACKGROUND_LIGHTGRAY,
    .foreground = EFI_DARKGRAY,
    .valueBackground = EFI_BACKGROUND_LIGHTGRAY,
    .valueForeground = EFI_BLUE,
    .focusedValueBackground = EFI_BACKGROUND_LIGHTGRAY,
    .focusedValueForeground = EFI_WHITE,
    .editBackground = EFI_BACKGROUND_LIGHTGRAY,
    .editForeground = EFI_BLUE,
    .focusedBackground = EFI_BACKGROUND_LIGHTGRAY,
    .focusedForeground = EFI_WHITE,
    .promptForeground = EFI_BLUE,
    .selectedFieldBackground = EFI_BACKGROUND_BLUE,
    .selectedFieldForeground = EFI_WHITE,
    .popupForeground = EFI_WHITE,
    .popupBackground = EFI_BACKGROUND_BLUE,
};

bool MatchesKey(const KeyRecord& key, const DialogKey& wanted) {
    return key.scanCode == wanted.scanCode && key.character == wanted.character &&
           MatchShiftState(key.shiftState, wanted.shiftState);
}

KeyActionCode MapKeyToActionDefault(const KeyRecord& key) {
    for (const KeyActionRow& row : kKeyActionTable) {
        if (MatchesKey(key, row.key)) return row.action;
    }
    // The table has claimed k and m for scrolling the help, so a plain k does not get here, while
    // j comes out as Letter.
    if (IsLetter(key.character)) return KeyActionCode::Letter;
    return IsDigit(key.character) ? KeyActionCode::Digit : KeyActionCode::None;
}

KeyActionCode MapPointerToActionDefault(const PointerRecord& pointer) {
    // A double click yields the same code as Enter in the table, and a right click the same as
    // Esc.
    switch (pointer.event) {
        case TextPointerEvent::RightClick: return KeyActionCode::Escape;
        case TextPointerEvent::Click: return KeyActionCode::PointerClick;
        case TextPointerEvent::DoubleClick: return KeyActionCode::Select;
        case TextPointerEvent::Move: return KeyActionCode::PointerMove;
        case TextPointerEvent::Release: return KeyActionCode::PointerRelease;
        default: return KeyActionCode::None;
    }
}

ControlColors GetDefaultControlColors() { return gDefaultControlColors; }
