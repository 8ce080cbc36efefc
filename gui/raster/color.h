// Colours, premultiplied pixels and the integer arithmetic that blends them.
#pragma once

#include <array>
#include <cstdint>

namespace raster {

// 0xAARRGGBB with straight alpha.
using Color = uint32_t;
// 0xAARRGGBB with the channels multiplied by the alpha. In memory B, G, R, A: what Graphics Output takes.
using Pixel = uint32_t;

inline constexpr Color kTransparent = 0;
inline constexpr Color kBlack = 0xFF000000;
inline constexpr Color kWhite = 0xFFFFFFFF;
inline constexpr uint8_t kOpaque = 0xFF;

constexpr uint32_t AlphaOf(Color color) { return color >> 24; }
constexpr uint32_t RedOf(Color color) { return color >> 16 & 0xFF; }
constexpr uint32_t GreenOf(Color color) { return color >> 8 & 0xFF; }
constexpr uint32_t BlueOf(Color color) { return color & 0xFF; }
constexpr Color Argb(uint32_t alpha, uint32_t red, uint32_t green, uint32_t blue) {
    return alpha << 24 | red << 16 | green << 8 | blue;
}
constexpr Color WithAlpha(Color color, uint32_t alpha) { return (color & 0xFFFFFF) | alpha << 24; }

// a * b / 255, rounded.
constexpr uint32_t MultiplyBytes(uint32_t a, uint32_t b) {
    const uint32_t product = a * b + 0x80;
    return (product + (product >> 8)) >> 8;
}

constexpr Pixel Premultiply(Color color) {
    const uint32_t alpha = AlphaOf(color);
    return Argb(alpha, MultiplyBytes(RedOf(color), alpha), MultiplyBytes(GreenOf(color), alpha),
                MultiplyBytes(BlueOf(color), alpha));
}

// Weights run from 0 to 256, so that applying one takes a shift instead of a division.
inline constexpr uint32_t kFullWeight = 256;
constexpr uint32_t WeightOf(uint32_t alpha) { return alpha + (alpha >> 7); }

// With a spare byte above each channel, one 64-bit multiplication scales all four.
inline constexpr uint64_t kSpreadMask = 0x00FF00FF00FF00FF;
constexpr uint64_t Spread(Pixel pixel) { return (pixel | uint64_t{pixel} << 24) & kSpreadMask; }
constexpr Pixel Gather(uint64_t weighted) {
    const uint64_t channels = weighted >> 8 & kSpreadMask;
    return static_cast<Pixel>(channels | channels >> 24);
}

constexpr Pixel Scale(Pixel pixel, uint32_t weight) { return Gather(Spread(pixel) * weight); }
constexpr Pixel Mix(Pixel from, Pixel to, uint32_t weight) {
    return Gather(Spread(from) * (kFullWeight - weight) + Spread(to) * weight);
}
constexpr Pixel Over(Pixel source, Pixel below) { return source + Scale(below, kFullWeight - AlphaOf(source)); }

// Four rows giving red, green, blue and alpha; each has factors for those four and then an offset from 0 to 255.
using ColorMatrix = std::array<float, 20>;
Color Transform(const ColorMatrix& matrix, Color color);

Color Unpremultiply(Pixel pixel);

}  // namespace raster
