#include "gui/raster/mask.h"

#include <algorithm>

namespace raster {
namespace {

constexpr int kMaxBlurRadius = 64;
// Three box blurs in a row are hard to tell from a Gaussian one.
constexpr int kBoxPasses = 3;

// Averages count values that lie stride apart over a window of 2 * radius + 1, in place.
void BoxBlurLine(uint8_t* values, ptrdiff_t stride, int count, int radius, std::vector<uint8_t>& scratch) {
    const int window = 2 * radius + 1;
    scratch.assign(static_cast<size_t>(count) + static_cast<size_t>(window), 0);
    uint8_t* const padded = scratch.data();
    for (int i = 0; i < count; ++i) padded[i + radius] = values[i * stride];

    const int reciprocal = 0x10000 / window;
    int sum = 0;
    for (int i = 0; i < window; ++i) sum += padded[i];
    for (int i = 0; i < count; ++i) {
        values[i * stride] = static_cast<uint8_t>((sum * reciprocal + 0x8000) >> 16);
        sum += padded[i + window] - padded[i];
    }
}

uint8_t ApplyStyle(BlurStyle style, uint8_t blurred, uint8_t shape) {
    const uint32_t outside = MultiplyBytes(blurred, kOpaque - shape);
    switch (style) {
        case BlurStyle::Solid: return static_cast<uint8_t>(shape + outside);
        case BlurStyle::Outer: return static_cast<uint8_t>(outside);
        case BlurStyle::Inner: return static_cast<uint8_t>(blurred - outside);
        default: return blurred;
    }
}

// Replaces every value of a mask that another mask, moved by (dx, dy), lies over.
template <typename Combine>
void Merge(Mask& mask, const Mask& other, int dx, int dy, Combine combine) {
    const IntRect shared = mask.Bounds().Intersection(other.Bounds().Offset(dx, dy));
    if (shared.IsEmpty()) return;
    for (int y = shared.top; y < shared.bottom; ++y) {
        uint8_t* to = mask.At(shared.left, y);
        const uint8_t* from = other.At(shared.left - dx, y - dy);
        for (int i = 0; i < shared.Width(); ++i) to[i] = static_cast<uint8_t>(combine(to[i], from[i]));
    }
}

}  // namespace

int BlurReach(const Blur& blur) { return std::clamp(blur.radius, 0, kMaxBlurRadius); }

Mask::Mask(const IntRect& bounds) {
    if (bounds.IsEmpty()) return;
    bounds_ = bounds;
    coverage_.resize(static_cast<size_t>(bounds.Width()) * static_cast<size_t>(bounds.Height()));
}

void Mask::Add(const Mask& other, int dx, int dy) {
    Merge(*this, other, dx, dy, [](uint8_t a, uint8_t b) { return a + b - MultiplyBytes(a, b); });
}

void Mask::Intersect(const Mask& other) { Merge(*this, other, 0, 0, MultiplyBytes); }

Mask Mask::Blurred(const Blur& blur) const {
    const int reach = BlurReach(blur);
    if (reach == 0 || bounds_.IsEmpty()) return *this;

    const IntRect area = bounds_.Grown(reach);
    Mask result{area};
    result.Add(*this, 0, 0);
    std::vector<uint8_t> scratch;
    for (int pass = 0; pass < kBoxPasses; ++pass) {
        const int radius = (reach + pass) / kBoxPasses;  // The radii add up to the reach.
        if (radius == 0) continue;
        for (int y = area.top; y < area.bottom; ++y) {
            BoxBlurLine(result.At(area.left, y), 1, area.Width(), radius, scratch);
        }
        for (int x = area.left; x < area.right; ++x) {
            BoxBlurLine(result.At(x, area.top), area.Width(), area.Height(), radius, scratch);
        }
    }

    if (blur.style != BlurStyle::Normal) {
        Mask shape{area};
        shape.Add(*this, 0, 0);
        Merge(result, shape, 0, 0, [&blur](uint8_t soft, uint8_t hard) { return ApplyStyle(blur.style, soft, hard); });
    }
    return result;
}

}  // namespace raster
