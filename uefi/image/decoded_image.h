// A picture as Graphics Output takes it: 32-bit pixels, rows from the top down.
#pragma once

#include "uefi/base/pool.h"
#include "uefi/protocol/graphics_output.h"

using BltPixel = EFI_GRAPHICS_OUTPUT_BLT_PIXEL;

struct ImageSize {
    uint32_t width = 0;
    uint32_t height = 0;

    bool IsEmpty() const { return width == 0 || height == 0; }
    size_t PixelCount() const { return size_t{width} * height; }
    bool FitsIn(ImageSize other) const { return width <= other.width && height <= other.height; }

    friend bool operator==(ImageSize, ImageSize) = default;
};

struct DecodedImage {
    // Set this beforehand to decode into a buffer of the caller's, which stays the caller's.
    std::span<BltPixel> pixels;
    ImageSize size;
    // The bytes that the picture takes; also set when the caller's buffer is too small.
    size_t bufferSize = 0;
    Pool<BltPixel> ownPixels;

    // Makes black room for a picture. EFI_UNSUPPORTED for one that is empty or of 2^30 pixels or more.
    EFI_STATUS Reserve(ImageSize wanted);
};
