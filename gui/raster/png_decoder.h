// The PNG decoder: plain files on its own, every other one over libpng.
#pragma once

#include "gui/raster/image_decoder.h"

namespace raster {

// The plain kinds of file, which all our own pictures are: 8 bits a channel, a palette, RGB or RGBA, not interlaced.
// Nothing for any other file, nor for anything amiss in one, which is then for libpng to judge.
std::optional<Bitmap> DecodePlainPng(ByteView file);
// libpng alone.
std::optional<Bitmap> DecodePngWithLibpng(Stream& stream);

class PngImageDecoder final : public ImageDecoder {
public:
    ImageFormat Format() const override { return ImageFormat::Png; }
    std::optional<Bitmap> Decode(Stream& stream) override;
};

}  // namespace raster
