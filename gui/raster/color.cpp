/*
 * Recolours straight colours through a matrix and turns premultiplied pixels back into straight
 * ones.
 */
#include "gui/raster/color.h"

#include <algorithm>

#include "gui/raster/geometry.h"

namespace raster {

Color Transform(const ColorMatrix& matrix, Color color) {
    // The fifth input is 1, so each row's last factor is added as a plain offset.
    const uint32_t inputs[] = {RedOf(color), GreenOf(color), BlueOf(color), AlphaOf(color), 1};
    const auto output = [&](size_t row) {
        float sum = 0;
        for (size_t i = 0; i < std::size(inputs); ++i) {
            sum += matrix[row * std::size(inputs) + i] * static_cast<float>(inputs[i]);
        }
        return static_cast<uint32_t>(std::clamp<int>(Round(sum), 0, kOpaque));
    };
    return Argb(output(3), output(0), output(1), output(2));
}

Color Unpremultiply(Pixel pixel) {
    const uint32_t alpha = AlphaOf(pixel);
    if (alpha == 0) return kTransparent;
    // Capping the channel at alpha keeps the result within a byte. Alpha 128 and red 64 give 127.
    const auto straight = [alpha](uint32_t channel) { return std::min(channel, alpha) * kOpaque / alpha; };
    return Argb(alpha, straight(RedOf(pixel)), straight(GreenOf(pixel)), straight(BlueOf(pixel)));
}

}  // namespace raster
