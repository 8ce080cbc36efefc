#include "board/tools/screen_keyboard.h"

#include <array>

#include "board/form_ids.h"
#include "board/platform/keyboard.h"
#include "uefi/base/pool.h"
#include "uefi/base/text.h"
#include "uefi/protocol/hii_font.h"
#include "uefi/vendor/extended_pointer.h"
#include "uefi/vendor/hosted_window.h"

namespace board {
namespace {

using Pixel = EFI_GRAPHICS_OUTPUT_BLT_PIXEL;

constexpr std::u16string_view kKeys = u"1234567890QWERTYUIOPASDFGHJKL\bZXCVBNM. \r";
constexpr uint32_t kColumns = 10;
constexpr uint32_t kKeySize = 34;
constexpr uint32_t kKeyGap = 2;
constexpr uint32_t kWidth = kColumns * kKeySize;
constexpr uint32_t kHeight = kKeys.size() / kColumns * kKeySize;

constexpr Pixel kGapColour{0x17, 0x13, 0x10, 0xFF};
constexpr Pixel kKeyColour{0x44, 0x3A, 0x33, 0xFF};
constexpr Pixel kPressedColour{0xAA, 0x9C, 0x14, 0xFF};
constexpr Pixel kInk{0xFF, 0xFF, 0xFF, 0xFF};
constexpr Pixel kIdleInk{0x71, 0x72, 0x72, 0xFF};

using KeyPicture = std::array<Pixel, kKeySize * kKeySize>;

extern HostedWindowProtocol gTool;
EFI_GRAPHICS_OUTPUT_PROTOCOL* gOutput = nullptr;
HostedInputMode gMode = HostedInputMode::None;
uint32_t gLeft = 342;
uint32_t gTop = 600;
std::optional<size_t> gPressedKey;

bool IsOnOffer(char16_t key) { return gMode != HostedInputMode::Digits || IsDigit(key) || key < u' '; }

std::u16string LegendOf(char16_t key) { return key == u'\b' ? u"Del" : key == u'\r' ? u"OK" : std::u16string{key}; }

// The console font draws light on dark.
void DrawGlyph(KeyPicture& picture, char16_t character, uint32_t left, Pixel ink) {
    const auto* font = Locate<EFI_HII_FONT_PROTOCOL>();
    Pool<EFI_IMAGE_OUTPUT> glyph;
    if (!font || EFI_ERROR(font->GetGlyph(font, character, nullptr, glyph.Out(), nullptr)) || !glyph) return;
    const Pool<Pixel> pixels{glyph->Image.Bitmap};
    if (glyph->Width != EFI_GLYPH_WIDTH || glyph->Height != EFI_GLYPH_HEIGHT) return;
    constexpr uint32_t kTop = (kKeySize - EFI_GLYPH_HEIGHT) / 2;
    for (uint32_t i = 0; i < EFI_GLYPH_WIDTH * EFI_GLYPH_HEIGHT; ++i) {
        if (pixels[i].Green != 0) picture[(kTop + i / EFI_GLYPH_WIDTH) * kKeySize + left + i % EFI_GLYPH_WIDTH] = ink;
    }
}

KeyPicture PaintKey(size_t key) {
    const auto isInside = [](size_t at) { return at >= kKeyGap && at < kKeySize - kKeyGap; };
    const Pixel face = key == gPressedKey ? kPressedColour : kKeyColour;
    KeyPicture picture;
    for (size_t i = 0; i < picture.size(); ++i) {
        picture[i] = isInside(i % kKeySize) && isInside(i / kKeySize) ? face : kGapColour;
    }
    const std::u16string legend = LegendOf(kKeys[key]);
    auto left = static_cast<uint32_t>(kKeySize - legend.size() * EFI_GLYPH_WIDTH) / 2;
    for (const char16_t character : legend) {
        DrawGlyph(picture, character, left, IsOnOffer(kKeys[key]) ? kInk : kIdleInk);
        left += EFI_GLYPH_WIDTH;
    }
    return picture;
}

void PaintKeyboard(Pixel* area) {
    for (size_t key = 0; key < kKeys.size(); ++key) {
        const KeyPicture picture = PaintKey(key);
        Pixel* corner = area + key / kColumns * kKeySize * kWidth + key % kColumns * kKeySize;
        for (size_t i = 0; i < picture.size(); ++i) corner[i / kKeySize * kWidth + i % kKeySize] = picture[i];
    }
}

void DrawKeyboard() {
    if (!gOutput || !gTool.visible) return;
    std::vector<Pixel> area(kWidth * kHeight);
    PaintKeyboard(area.data());
    gOutput->Blt(gOutput, area.data(), EfiBltBufferToVideo, 0, 0, gLeft, gTop, kWidth, kHeight, 0);
}

void DrawKey(size_t key) {
    if (!gOutput || !gTool.visible) return;
    KeyPicture picture = PaintKey(key);
    gOutput->Blt(gOutput, picture.data(), EfiBltBufferToVideo, 0, 0, gLeft + key % kColumns * kKeySize,
                 gTop + key / kColumns * kKeySize, kKeySize, kKeySize, 0);
}

std::optional<size_t> KeyHeldBy(ExtendedPointerProtocol* pointer) {
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;
    PointerEventCode event = PointerEventCode::None;
    if (!pointer || EFI_ERROR(pointer->GetPosition(pointer, &x, &y, &z))) return std::nullopt;
    if (EFI_ERROR(pointer->GetEvent(pointer, &event)) || event != PointerEventCode::Primary) return std::nullopt;
    const uint32_t column = (static_cast<uint32_t>(x) - gLeft) / kKeySize;
    const size_t key = (static_cast<uint32_t>(y) - gTop) / kKeySize * kColumns + column;
    return column < kColumns && key < kKeys.size() && IsOnOffer(kKeys[key]) ? std::optional{key} : std::nullopt;
}

// Setup offers its pointer, or takes it away, with every report: that is the tool's turn to run.
EFI_STATUS SetPointer(HostedWindowProtocol*, ExtendedPointerProtocol* pointer) {
    const auto key = KeyHeldBy(pointer);
    if (key.has_value() == gPressedKey.has_value()) return EFI_SUCCESS;
    if (key) InjectKey(kKeys[*key]);
    const auto released = std::exchange(gPressedKey, key);
    DrawKey(key ? *key : *released);
    return EFI_SUCCESS;
}

EFI_STATUS Hide(HostedWindowProtocol* self) {
    gPressedKey.reset();
    if (std::exchange(self->visible, false) && gOutput) {
        gOutput->Blt(gOutput, nullptr, EfiBltBufferToVideo, 0, 0, gLeft, gTop, kWidth, kHeight, 0);
    }
    return EFI_SUCCESS;
}

HostedWindowProtocol gTool{
    .Start = [](HostedWindowProtocol*) { return EFI_SUCCESS; },
    .Show =
        [](HostedWindowProtocol* self) {
            self->visible = true;
            return EFI_SUCCESS;
        },
    .Hide = Hide,
    .SetInputMode =
        [](HostedWindowProtocol*, HostedInputMode mode) {
            if (std::exchange(gMode, mode) != mode) DrawKeyboard();
            return EFI_SUCCESS;
        },
    .GetAreaSize =
        [](HostedWindowProtocol*, uint32_t* width, uint32_t* height) {
            *width = kWidth;
            *height = kHeight;
            return EFI_SUCCESS;
        },
    .SetAreaPosition =
        [](HostedWindowProtocol*, uint32_t, uint32_t y, uint32_t x) {
            gLeft = x;
            gTop = y;
            return EFI_SUCCESS;
        },
    .GetAreaPosition =
        [](HostedWindowProtocol*, uint32_t, uint32_t* y, uint32_t* x) {
            *x = gLeft;
            *y = gTop;
            return EFI_SUCCESS;
        },
    .SetPointer = SetPointer,
    .Stop = Hide,
    .SetGraphicsOutput =
        [](HostedWindowProtocol*, EFI_GRAPHICS_OUTPUT_PROTOCOL* output, bool enable) {
            gOutput = enable ? output : nullptr;
            return EFI_SUCCESS;
        },
    .GetPixels =
        [](HostedWindowProtocol*, void** pixels) {
            PaintKeyboard(static_cast<Pixel*>(*pixels));
            return EFI_SUCCESS;
        },
};

}  // namespace

void InstallScreenKeyboard() {
    if (form::Setup::kHostedTool.Stored() != 0) InstallOnNewHandle(gTool);
}

}  // namespace board
