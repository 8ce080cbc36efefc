// Coverage maps: how much of each pixel a glyph, a shape or a shadow covers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "gui/raster/geometry.h"
#include "gui/raster/paint.h"

namespace raster {

class Mask {
public:
    Mask() = default;
    // Covers nothing at first.
    explicit Mask(const IntRect& bounds);

    const IntRect& Bounds() const { return bounds_; }
    uint8_t* At(int x, int y) { return &coverage_[IndexOf(x, y)]; }
    const uint8_t* At(int x, int y) const { return &coverage_[IndexOf(x, y)]; }

    // Lays another mask, moved by (dx, dy), over this one.
    void Add(const Mask& other, int dx, int dy);
    // Keeps only what the other mask covers too. It must hold this one's bounds.
    void Intersect(const Mask& other);
    // The result is larger by BlurReach on every side.
    Mask Blurred(const Blur& blur) const;

private:
    size_t IndexOf(int x, int y) const {
        return static_cast<size_t>(ptrdiff_t{y - bounds_.top} * bounds_.Width() + (x - bounds_.left));
    }

    IntRect bounds_;
    std::vector<uint8_t> coverage_;
};

// How far a blur spreads beyond the shape.
int BlurReach(const Blur& blur);

}  // namespace raster
