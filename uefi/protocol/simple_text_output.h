// The Simple Text Output protocol: the character console, its colours and its drawing characters.
#pragma once

#include "uefi/types.h"

constexpr uint8_t EFI_BLACK = 0x00;
constexpr uint8_t EFI_BLUE = 0x01;
constexpr uint8_t EFI_GREEN = 0x02;
constexpr uint8_t EFI_CYAN = 0x03;
constexpr uint8_t EFI_RED = 0x04;
constexpr uint8_t EFI_MAGENTA = 0x05;
constexpr uint8_t EFI_BROWN = 0x06;
constexpr uint8_t EFI_LIGHTGRAY = 0x07;
constexpr uint8_t EFI_DARKGRAY = 0x08;
constexpr uint8_t EFI_LIGHTBLUE = 0x09;
constexpr uint8_t EFI_LIGHTGREEN = 0x0A;
constexpr uint8_t EFI_LIGHTCYAN = 0x0B;
constexpr uint8_t EFI_LIGHTRED = 0x0C;
constexpr uint8_t EFI_LIGHTMAGENTA = 0x0D;
constexpr uint8_t EFI_YELLOW = 0x0E;
constexpr uint8_t EFI_WHITE = 0x0F;
constexpr uint8_t EFI_BRIGHT = 0x08;

constexpr uint8_t EFI_BACKGROUND_BLACK = 0x00;
constexpr uint8_t EFI_BACKGROUND_BLUE = 0x10;
constexpr uint8_t EFI_BACKGROUND_GREEN = 0x20;
constexpr uint8_t EFI_BACKGROUND_CYAN = 0x30;
constexpr uint8_t EFI_BACKGROUND_RED = 0x40;
constexpr uint8_t EFI_BACKGROUND_MAGENTA = 0x50;
constexpr uint8_t EFI_BACKGROUND_BROWN = 0x60;
constexpr uint8_t EFI_BACKGROUND_LIGHTGRAY = 0x70;

constexpr char16_t BOXDRAW_HORIZONTAL = 0x2500;
constexpr char16_t BOXDRAW_VERTICAL = 0x2502;
constexpr char16_t BOXDRAW_DOWN_RIGHT = 0x250C;
constexpr char16_t BOXDRAW_DOWN_LEFT = 0x2510;
constexpr char16_t BOXDRAW_UP_RIGHT = 0x2514;
constexpr char16_t BOXDRAW_UP_LEFT = 0x2518;
constexpr char16_t BOXDRAW_VERTICAL_RIGHT = 0x251C;
constexpr char16_t BOXDRAW_VERTICAL_LEFT = 0x2524;
constexpr char16_t BOXDRAW_DOWN_HORIZONTAL = 0x252C;
constexpr char16_t BOXDRAW_UP_HORIZONTAL = 0x2534;
constexpr char16_t BOXDRAW_VERTICAL_HORIZONTAL = 0x253C;
constexpr char16_t BLOCKELEMENT_FULL_BLOCK = 0x2588;
constexpr char16_t BLOCKELEMENT_LIGHT_SHADE = 0x2591;
constexpr char16_t GEOMETRICSHAPE_UP_TRIANGLE = 0x25B2;
constexpr char16_t GEOMETRICSHAPE_RIGHT_TRIANGLE = 0x25BA;
constexpr char16_t GEOMETRICSHAPE_DOWN_TRIANGLE = 0x25BC;
constexpr char16_t GEOMETRICSHAPE_LEFT_TRIANGLE = 0x25C4;

struct SIMPLE_TEXT_OUTPUT_MODE {
    int32_t MaxMode;
    int32_t Mode;
    int32_t Attribute;
    int32_t CursorColumn;
    int32_t CursorRow;
    bool CursorVisible;
};

struct EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL {
    static constexpr EFI_GUID kGuid = "387477C2-69C7-11D2-8E39-00A0C969723B"_guid;

    EFI_STATUS (*Reset)(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* self, bool extendedVerification);
    EFI_STATUS (*OutputString)(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* self, const char16_t* text);
    EFI_STATUS (*TestString)(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* self, const char16_t* text);
    EFI_STATUS (*QueryMode)(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* self, size_t mode, size_t* columns, size_t* rows);
    EFI_STATUS (*SetMode)(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* self, size_t mode);
    EFI_STATUS (*SetAttribute)(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* self, size_t attribute);
    EFI_STATUS (*ClearScreen)(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* self);
    EFI_STATUS (*SetCursorPosition)(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* self, size_t column, size_t row);
    EFI_STATUS (*EnableCursor)(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* self, bool visible);
    SIMPLE_TEXT_OUTPUT_MODE* Mode;
};
static_assert(sizeof(EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL) == 80);
