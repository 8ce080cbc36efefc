// Pixels whose colour follows from their alpha alone, as those of a text in one colour over nothing. While they wait to
// be shown again they are kept at a byte a pixel, and come back exactly as they were.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "gui/raster/bitmap.h"

namespace raster {

class AlphaKeyedPixels {
public:
    // The area of the bitmap, which must lie inside it. Null when two of its pixels of the same alpha differ, or when
    // there is no memory for the packed form.
    static std::unique_ptr<AlphaKeyedPixels> Pack(const Bitmap& bitmap, const IntRect& area);
    // What packing that many pixels takes.
    static size_t PackedBytes(size_t pixels) { return sizeof(AlphaKeyedPixels) + pixels; }

    // Writes the pixels into a bitmap large enough, with the area's corner at (left, top).
    void Unpack(Bitmap& bitmap, int left, int top) const;

    const IntRect& Area() const { return area_; }
    size_t PackedBytes() const { return PackedBytes(alphas_.size()); }

private:
    static constexpr size_t kAlphas = 256;

    IntRect area_;
    std::array<Pixel, kAlphas> byAlpha_ = {};  // The pixel that each alpha stands for.
    std::vector<uint8_t> alphas_;              // Row by row.
};

}  // namespace raster
