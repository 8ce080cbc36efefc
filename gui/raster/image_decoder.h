// Turns PNG, BMP and JPEG data into bitmaps. The data may come from any attached drive, so none of it is trusted.
#pragma once

#include <memory>
#include <optional>

#include "gui/raster/bitmap.h"
#include "gui/raster/stream.h"

namespace raster {

enum class ImageFormat : uint8_t { Bmp, Jpeg, Png };

// Where the data comes from. The firmware's own volume is written only by a verified update, so its pictures need no
// checksums against damage on the way; every bound and size is checked all the same, so a damaged picture can give
// wrong pixels but never unsafe memory use.
enum class ImageOrigin : uint8_t { Outside, OwnVolume };

class ImageDecoder {
public:
    virtual ~ImageDecoder() = default;

    virtual ImageFormat Format() const = 0;
    // Nothing when the data is corrupt, the picture too large or memory short.
    virtual std::optional<Bitmap> Decode(Stream& stream) = 0;
};

// Chooses by the stream's first bytes, and leaves it rewound. Unknown data gets the BMP decoder, which refuses it.
std::unique_ptr<ImageDecoder> CreateImageDecoder(Stream& stream, ImageOrigin origin = ImageOrigin::Outside);

}  // namespace raster
