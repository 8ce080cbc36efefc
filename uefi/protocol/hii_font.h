// The HII Font protocol: glyphs and text rendered with the system font.
#pragma once

#include "uefi/protocol/graphics_output.h"
#include "uefi/types.h"

constexpr uint16_t EFI_GLYPH_WIDTH = 8;
constexpr uint16_t EFI_GLYPH_HEIGHT = 19;

// Characters that switch a console between narrow and wide glyphs.
constexpr char16_t NARROW_CHAR = 0xFFF0;
constexpr char16_t WIDE_CHAR = 0xFFF1;
constexpr char16_t NON_BREAKING_CHAR = 0xFFF2;

using EFI_HII_OUT_FLAGS = uint32_t;
constexpr EFI_HII_OUT_FLAGS EFI_HII_OUT_FLAG_CLIP = 0x01;
constexpr EFI_HII_OUT_FLAGS EFI_HII_OUT_FLAG_WRAP = 0x02;
constexpr EFI_HII_OUT_FLAGS EFI_HII_OUT_FLAG_CLIP_CLEAN_Y = 0x04;
constexpr EFI_HII_OUT_FLAGS EFI_HII_OUT_FLAG_CLIP_CLEAN_X = 0x08;
constexpr EFI_HII_OUT_FLAGS EFI_HII_OUT_FLAG_TRANSPARENT = 0x10;
constexpr EFI_HII_OUT_FLAGS EFI_HII_IGNORE_IF_NO_GLYPH = 0x20;
constexpr EFI_HII_OUT_FLAGS EFI_HII_IGNORE_LINE_BREAK = 0x40;
constexpr EFI_HII_OUT_FLAGS EFI_HII_DIRECT_TO_SCREEN = 0x80;

using EFI_FONT_INFO_MASK = uint32_t;
constexpr EFI_FONT_INFO_MASK EFI_FONT_INFO_SYS_FONT = 0x01;
constexpr EFI_FONT_INFO_MASK EFI_FONT_INFO_SYS_SIZE = 0x02;
constexpr EFI_FONT_INFO_MASK EFI_FONT_INFO_SYS_STYLE = 0x04;
constexpr EFI_FONT_INFO_MASK EFI_FONT_INFO_SYS_FORE_COLOR = 0x10;
constexpr EFI_FONT_INFO_MASK EFI_FONT_INFO_SYS_BACK_COLOR = 0x20;

struct EFI_FONT_INFO {
    uint32_t FontStyle;
    uint16_t FontSize;
    char16_t FontName[1];
};

struct EFI_FONT_DISPLAY_INFO {
    EFI_GRAPHICS_OUTPUT_BLT_PIXEL ForegroundColor;
    EFI_GRAPHICS_OUTPUT_BLT_PIXEL BackgroundColor;
    EFI_FONT_INFO_MASK FontInfoMask;
    EFI_FONT_INFO FontInfo;
};

struct EFI_IMAGE_OUTPUT {
    uint16_t Width;
    uint16_t Height;
    union {
        EFI_GRAPHICS_OUTPUT_BLT_PIXEL* Bitmap;
        EFI_GRAPHICS_OUTPUT_PROTOCOL* Screen;
    } Image;
};
static_assert(sizeof(EFI_IMAGE_OUTPUT) == 16);

struct EFI_HII_ROW_INFO {
    size_t StartIndex;
    size_t EndIndex;
    size_t LineHeight;
    size_t LineWidth;
    size_t BaselineOffset;
};

struct EFI_HII_FONT_PROTOCOL {
    static constexpr EFI_GUID kGuid = "E9CA4775-8657-47FC-97E7-7ED65A084324"_guid;

    EFI_STATUS(*StringToImage)
    (const EFI_HII_FONT_PROTOCOL* self, EFI_HII_OUT_FLAGS flags, const char16_t* text,
     const EFI_FONT_DISPLAY_INFO* font, EFI_IMAGE_OUTPUT** image, size_t x, size_t y, EFI_HII_ROW_INFO** rows,
     size_t* rowCount, size_t* columns);
    void* StringIdToImage;
    // The image and its bitmap are two pool buffers that the caller frees.
    EFI_STATUS(*GetGlyph)
    (const EFI_HII_FONT_PROTOCOL* self, char16_t character, const EFI_FONT_DISPLAY_INFO* font, EFI_IMAGE_OUTPUT** image,
     size_t* baseline);
    void* GetFontInfo;
};
