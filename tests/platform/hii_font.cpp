// The HII Font protocol, with a font in which every visible character is a filled box. It draws one row of text.
#include "uefi/protocol/hii_font.h"

#include "tests/platform/hii.h"
#include "tests/platform/internal.h"
#include "uefi/base/pool.h"
#include "uefi/base/protocols.h"

namespace platform {
namespace {

using Pixel = EFI_GRAPHICS_OUTPUT_BLT_PIXEL;

constexpr EFI_FONT_DISPLAY_INFO kSystemColors{{0x98, 0x98, 0x98, 0}, {}, 0, {}};

struct Font {
    bool wideGlyphs = false;
    std::vector<std::u16string> rendered;
};

bool IsEastAsian(char16_t c) { return (c >= 0x2E80 && c <= 0xD7A3) || (c >= 0xFF01 && c <= 0xFF60); }

uint16_t WidthOf(char16_t c) { return HasWideGlyph(c) ? 2 * EFI_GLYPH_WIDTH : EFI_GLYPH_WIDTH; }

EFI_IMAGE_OUTPUT* NewImage(uint16_t width, uint16_t height) {
    auto image = Pool<EFI_IMAGE_OUTPUT>::Allocate();
    auto pixels = Pool<Pixel>::Allocate(size_t{width} * height);
    if (!image || !pixels) return nullptr;
    *image = {width, height, {pixels.Release()}};
    return image.Release();
}

void DrawGlyph(EFI_IMAGE_OUTPUT& image, size_t left, size_t top, char16_t c, const EFI_FONT_DISPLAY_INFO* font) {
    const EFI_FONT_DISPLAY_INFO& colors = font ? *font : kSystemColors;
    for (size_t y = 0; y < EFI_GLYPH_HEIGHT && top + y < image.Height; ++y) {
        for (size_t x = 0; x < WidthOf(c); ++x) {
            const bool inked = c != u' ' && x > 0 && y > 0 && x + 1 < WidthOf(c) && y + 1 < EFI_GLYPH_HEIGHT;
            image.Image.Bitmap[(top + y) * image.Width + left + x] =
                inked ? colors.ForegroundColor : colors.BackgroundColor;
        }
    }
}

EFI_STATUS GetGlyph(const EFI_HII_FONT_PROTOCOL*, char16_t c, const EFI_FONT_DISPLAY_INFO* font,
                    EFI_IMAGE_OUTPUT** image, size_t* baseline) {
    if (!image || *image) return EFI_INVALID_PARAMETER;
    *image = NewImage(WidthOf(c), EFI_GLYPH_HEIGHT);
    if (!*image) return EFI_OUT_OF_RESOURCES;
    DrawGlyph(**image, 0, 0, c, font);
    if (baseline) *baseline = 0;
    return c < u' ' || (IsEastAsian(c) && !HasWideGlyph(c)) ? EFI_WARN_UNKNOWN_GLYPH : EFI_SUCCESS;
}

EFI_STATUS StringToImage(const EFI_HII_FONT_PROTOCOL*, EFI_HII_OUT_FLAGS flags, const char16_t* text,
                         const EFI_FONT_DISPLAY_INFO* font, EFI_IMAGE_OUTPUT** image, size_t x, size_t y,
                         EFI_HII_ROW_INFO** rows, size_t* rowCount, size_t*) {
    constexpr uint16_t kDefaultWidth = 800, kDefaultHeight = 600;
    if (!text || !image) return EFI_INVALID_PARAMETER;
    if (flags & EFI_HII_DIRECT_TO_SCREEN) return EFI_UNSUPPORTED;
    if (!*image && !(*image = NewImage(kDefaultWidth, kDefaultHeight))) return EFI_OUT_OF_RESOURCES;
    Lasting<Font>().rendered.push_back(text);

    EFI_HII_ROW_INFO row{0, 0, EFI_GLYPH_HEIGHT, 0, 0};
    for (size_t i = 0; text[i] && x + row.LineWidth + WidthOf(text[i]) <= (*image)->Width; ++i) {
        DrawGlyph(**image, x + row.LineWidth, y, text[i], font);
        row.LineWidth += WidthOf(text[i]);
        row.EndIndex = i;
    }
    if (rows) *rows = reinterpret_cast<EFI_HII_ROW_INFO*>(PoolCopy(BytesOf(row)).Release());
    if (rowCount) *rowCount = 1;
    return rows && !*rows ? EFI_OUT_OF_RESOURCES : EFI_SUCCESS;
}

}  // namespace

bool HasWideGlyph(char16_t character) { return Lasting<Font>().wideGlyphs && IsEastAsian(character); }

void AddWideGlyphs() { Lasting<Font>().wideGlyphs = true; }

const std::vector<std::u16string>& RenderedTexts() { return Lasting<Font>().rendered; }

void SetUpHiiFont() {
    InstallOnNewHandle(Lasting<EFI_HII_FONT_PROTOCOL>() = {StringToImage, nullptr, GetGlyph, nullptr});
}

}  // namespace platform
