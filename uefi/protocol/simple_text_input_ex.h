// The Simple Text Input Ex protocol: key strokes with their shift and toggle state.
#pragma once

#include "uefi/protocol/simple_text_input.h"
#include "uefi/types.h"

constexpr uint32_t EFI_SHIFT_STATE_VALID = 0x80000000;
constexpr uint32_t EFI_RIGHT_SHIFT_PRESSED = 0x001;
constexpr uint32_t EFI_LEFT_SHIFT_PRESSED = 0x002;
constexpr uint32_t EFI_RIGHT_CONTROL_PRESSED = 0x004;
constexpr uint32_t EFI_LEFT_CONTROL_PRESSED = 0x008;
constexpr uint32_t EFI_RIGHT_ALT_PRESSED = 0x010;
constexpr uint32_t EFI_LEFT_ALT_PRESSED = 0x020;
constexpr uint32_t EFI_RIGHT_LOGO_PRESSED = 0x040;
constexpr uint32_t EFI_LEFT_LOGO_PRESSED = 0x080;
constexpr uint32_t EFI_MENU_KEY_PRESSED = 0x100;
constexpr uint32_t EFI_SYS_REQ_PRESSED = 0x200;

using EFI_KEY_TOGGLE_STATE = uint8_t;
constexpr EFI_KEY_TOGGLE_STATE EFI_TOGGLE_STATE_VALID = 0x80;
constexpr EFI_KEY_TOGGLE_STATE EFI_KEY_STATE_EXPOSED = 0x40;
constexpr EFI_KEY_TOGGLE_STATE EFI_SCROLL_LOCK_ACTIVE = 0x01;
constexpr EFI_KEY_TOGGLE_STATE EFI_NUM_LOCK_ACTIVE = 0x02;
constexpr EFI_KEY_TOGGLE_STATE EFI_CAPS_LOCK_ACTIVE = 0x04;

struct EFI_KEY_STATE {
    uint32_t KeyShiftState;
    EFI_KEY_TOGGLE_STATE KeyToggleState;
};

struct EFI_KEY_DATA {
    EFI_INPUT_KEY Key;
    EFI_KEY_STATE KeyState;
};
static_assert(sizeof(EFI_KEY_DATA) == 12);

using EFI_KEY_NOTIFY_FUNCTION = EFI_STATUS (*)(EFI_KEY_DATA* key);

struct EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL {
    static constexpr EFI_GUID kGuid = "DD9E7534-7762-4698-8C14-F58517A625AA"_guid;

    EFI_STATUS (*Reset)(EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL* self, bool extendedVerification);
    EFI_STATUS (*ReadKeyStrokeEx)(EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL* self, EFI_KEY_DATA* key);
    EFI_EVENT WaitForKeyEx;
    EFI_STATUS (*SetState)(EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL* self, EFI_KEY_TOGGLE_STATE* state);
    EFI_STATUS(*RegisterKeyNotify)
    (EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL* self, EFI_KEY_DATA* key, EFI_KEY_NOTIFY_FUNCTION notify, void** notifyHandle);
    EFI_STATUS (*UnregisterKeyNotify)(EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL* self, void* notifyHandle);
};
