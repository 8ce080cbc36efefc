/*
 * Stores an area of a bitmap as one alpha byte per pixel plus a table from alpha to pixel, and
 * rebuilds it from the two. Pack fills the table as it meets new alphas and gives up at the first
 * pixel that contradicts it. Unpack reads the bytes back in the order Pack wrote them.
 */
#include "gui/raster/alpha_keyed_pixels.h"

#include "uefi/base/pool.h"

namespace raster {

std::unique_ptr<AlphaKeyedPixels> AlphaKeyedPixels::Pack(const Bitmap& bitmap, const IntRect& area) {
    const size_t count = area.IsEmpty() ? 0 : static_cast<size_t>(area.Width()) * static_cast<size_t>(area.Height());
    if (!CanAllocate(PackedBytes(count))) return nullptr;
    auto packed = std::make_unique<AlphaKeyedPixels>();
    packed->area_ = area;
    packed->alphas_.resize(count);
    // A premultiplied pixel of alpha 0 is 0, and a pixel of any other alpha is not, so 0 marks an alpha not met yet.
    std::array<Pixel, kAlphas>& byAlpha = packed->byAlpha_;
    uint8_t* alphas = packed->alphas_.data();
    for (int y = area.top; y < area.bottom; ++y) {
        const Pixel* row = bitmap.Row(y);
        for (int x = area.left; x < area.right; ++x) {
            const Pixel pixel = row[x];
            const uint32_t alpha = AlphaOf(pixel);
            // Suppose 0x80400000 is the first pixel of alpha 0x80 and 0x80000040 comes later: the
            // slot is taken and differs, so packing fails. A coloured pixel of alpha 0 fails too.
            if (Pixel& known = byAlpha[alpha]; known != pixel) {
                if (known != kTransparent || alpha == 0) return nullptr;
                known = pixel;
            }
            *alphas++ = static_cast<uint8_t>(alpha);
        }
    }
    return packed;
}

void AlphaKeyedPixels::Unpack(Bitmap& bitmap, int left, int top) const {
    const uint8_t* alphas = alphas_.data();
    for (int y = 0; y < area_.Height(); ++y) {
        Pixel* row = bitmap.Row(top + y) + left;
        for (int x = 0; x < area_.Width(); ++x) row[x] = byAlpha_[*alphas++];
    }
}

}  // namespace raster
