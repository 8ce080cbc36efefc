// The default meaning of keys and pointer events, and the default colours of the text controls. Callers go through
// the hooks MapKeyToAction, MapPointerToAction and GetControlColors.
#pragma once

#include "uefi/vendor/key_action.h"
#include "uefi/vendor/key_code_input.h"
#include "uefi/vendor/post_services.h"

/// Foregrounds are low nibbles and backgrounds high nibbles of an attribute.
struct ControlColors {
    uint8_t background;
    uint8_t foreground;
    uint8_t valueBackground;
    uint8_t valueForeground;
    uint8_t focusedValueBackground;
    uint8_t focusedValueForeground;
    uint8_t editBackground;
    uint8_t editForeground;
    uint8_t focusedBackground;
    uint8_t focusedForeground;
    uint8_t promptForeground;
    uint8_t selectedFieldBackground;
    uint8_t selectedFieldForeground;
    uint8_t popupForeground;
    uint8_t popupBackground;
};

/// What GetDefaultControlColors hands out; a frame of the page browser changes it while it makes its controls.
extern ControlColors gDefaultControlColors;

bool MatchesKey(const KeyRecord& key, const DialogKey& wanted);

KeyActionCode MapKeyToActionDefault(const KeyRecord& key);
KeyActionCode MapPointerToActionDefault(const PointerRecord& pointer);
ControlColors GetDefaultControlColors();
