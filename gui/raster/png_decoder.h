// The PNG decoder, over libpng.
#pragma once

#include "gui/raster/image_decoder.h"

namespace raster {

// Decodes a PNG stream into a bitmap, or into nothing, and keeps the origin given at construction,
// Outside by default.
class PngImageDecoder final : public ImageDecoder {
public:
    explicit PngImageDecoder(ImageOrigin origin = ImageOrigin::Outside) : origin_{origin} {}

    ImageFormat Format() const override { return ImageFormat::Png; }
    std::optional<Bitmap> Decode(Stream& stream) override;

private:
    ImageOrigin origin_;
};

}  // namespace raster
