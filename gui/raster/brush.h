// Puts a paint's colour, or rows of pixels, on a bitmap inside a clip.
#pragma once

#include <vector>

#include "gui/raster/bitmap.h"
#include "gui/raster/mask.h"

namespace raster {

class Brush {
public:
    // Draws nothing.
    Brush() = default;
    // The area lies inside the target, and inside the clip mask if there is one.
    Brush(Bitmap& target, const IntRect& area, const Mask* clipMask, const Paint& paint, const Matrix& matrix);

    // Nothing is drawn outside it.
    const IntRect& Area() const { return area_; }

    void FillRect(const IntRect& rect, uint8_t coverage = kOpaque);
    void FillMask(const Mask& mask, int dx, int dy);
    // Draws the mask with its middle column and row repeated so many more times.
    void FillStretchedMask(const Mask& mask, int dx, int dy, int extraWidth, int extraHeight);
    // The pixels are for one whole row of the area.
    void DrawRow(int y, const Pixel* pixels, bool opaque);

private:
    void FillCoverage(int x, int y, const uint8_t* coverage, int count);
    bool IsPlainColor() const { return !clipMask_ && !gradient_; }
    Pixel ColorAt(int x, int y) const;
    // The colours of a row of the area for x from first to end, made again only when the row lies at another distance
    // from the gradient's centre than the last one did.
    const Pixel* RowColors(int first, int end, int y);
    void Plot(int x, int y, Pixel pixel, uint32_t coverage);

    Bitmap* target_ = nullptr;
    IntRect area_;
    const Mask* clipMask_ = nullptr;
    const ColorMatrix* colorMatrix_ = nullptr;
    Pixel pixel_ = 0;
    std::optional<RadialGradient> gradient_;  // In device pixels.
    Pixel inner_ = 0;                         // The gradient's colours, premultiplied.
    Pixel outer_ = 0;
    std::vector<Pixel> rowColors_;
    float rowDistance_ = -1;  // The vertical distance squared of the row in rowColors_; negative for none.
    int rowFirst_ = 0;
    int rowEnd_ = 0;
};

}  // namespace raster
