// Turns PNG, BMP and JPEG data into bitmaps. The data may come from any attached drive, so none of it is trusted.
#pragma once

#include <memory>
#include <optional>

#include "gui/raster/bitmap.h"
#include "gui/raster/stream.h"

namespace raster {

enum class ImageFormat : uint8_t { Bmp, Jpeg, Png };

class ImageDecoder {
public:
    virtual ~ImageDecoder() = default;

    virtual ImageFormat Format() const = 0;
    // Nothing when the data is corrupt, the picture too large or memory short.
    virtual std::optional<Bitmap> Decode(Stream& stream) = 0;
};

// Chooses by the stream's first bytes, and leaves it rewound. Unknown data gets the BMP decoder, which refuses it.
std::unique_ptr<ImageDecoder> CreateImageDecoder(Stream& stream);

}  // namespace raster
