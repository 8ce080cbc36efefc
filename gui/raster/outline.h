// Shapes as FreeType outlines, which it strokes and converts to coverage for us.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <span>
#include <type_traits>
#include <vector>

#include "gui/raster/mask.h"

namespace raster {

FT_Library FreeTypeLibrary();

// In device pixels, with y growing downward.
class Outline {
public:
    static Outline Polygon(std::span<const Point> corners, const Matrix& matrix);
    static Outline RoundRect(const Rect& rect, float radius, const Matrix& matrix);
    // A glyph's outline has y growing upward.
    static Outline OfGlyph(const FT_Outline& glyph);

    // The band along the contours. An open one has flat ends and round joins, a closed one sharp joins.
    Outline Stroked(float width, bool open) const;

    IntRect Bounds() const;
    // The coverage inside the clip, with the outline moved right by shift 64ths of a pixel.
    Mask Rasterize(const IntRect& clip, bool antiAlias, int shift = 0) const;

private:
    using Tag = std::remove_pointer_t<decltype(FT_Outline::tags)>;
    using PointIndex = std::remove_pointer_t<decltype(FT_Outline::contours)>;

    void Add(Point point, int tag = FT_CURVE_TAG_ON);
    void CloseContour();
    FT_Outline Borrow() const;

    std::vector<FT_Vector> points_;
    std::vector<Tag> tags_;
    std::vector<PointIndex> contourEnds_;
};

}  // namespace raster
