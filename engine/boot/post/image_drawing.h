// Places, scales and draws pictures on the POST screen, and keeps the rectangle that the logo pictures cover.
#pragma once

#include <optional>

#include "uefi/image/decoded_image.h"
#include "uefi/protocol/oem_badging.h"

struct ImagePlacement {
    ImageAlignment alignment = ImageAlignment::LeftTop;
    int64_t x = 0;
    int64_t y = 0;
};

struct ScreenRect {
    uint32_t x = 0;
    uint32_t y = 0;
    ImageSize size;
};

// What to do about a picture and a screen of different sizes.
enum class ImageFit {
    AsIs,        // A picture larger than the screen is not drawn.
    SwitchMode,  // A picture larger than the screen first gets the graphics mode nearest its size.
    Scale,       // The picture is scaled to two fifths of the screen.
};

struct DrawImageResult {
    EFI_STATUS status;
    ImageSize size;  // As decoded.
};

// Draws a BMP or JPEG file.
DrawImageResult DrawImage(ByteView file, ImagePlacement placement, ImageFit fit = ImageFit::AsIs);

// Draws the part of the pixels that lies on the screen. Rows are `rowLength` pixels apart.
void BltImageAligned(const BltPixel* pixels, ImageSize size, size_t rowLength, ImagePlacement placement);

// Bilinear, in 8.8 fixed point.
void ScaleImageToScreen(const DecodedImage& source, DecodedImage& destination);

// Between these two calls every picture drawn widens the bounds.
void StartCollectingImageBounds();
void StopCollectingImageBounds();

void AddDrawnImageBounds(const ScreenRect& rect);
std::optional<ScreenRect> GetDrawnImageBounds();
