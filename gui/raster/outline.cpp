#include "gui/raster/outline.h"

#include FT_OUTLINE_H
#include FT_STROKER_H

#include <algorithm>

#include "uefi/base/report.h"

namespace raster {
namespace {

constexpr int kSubpixels = 64;
// FreeType's spans have 16-bit coordinates, and its outlines a 16-bit count of points.
constexpr int kMaxCoordinate = 16000 * kSubpixels;
constexpr size_t kMaxPoints = 0x7FFF;
constexpr FT_Fixed kMiterLimit = 4 << 16;
// How far from the corner, in radii, the control points of a quarter circle lie.
constexpr float kArcControl = 0.44772f;

FT_Pos ToSubpixels(float pixels) { return std::clamp(Round(pixels * kSubpixels), -kMaxCoordinate, kMaxCoordinate); }

struct SpanTarget {
    Mask& mask;
    bool antiAlias;
};

void StoreSpans(int y, int count, const FT_Span* spans, void* context) {
    const auto& [mask, antiAlias] = *static_cast<SpanTarget*>(context);
    for (const FT_Span& span : std::span{spans, static_cast<size_t>(count)}) {
        if (span.len == 0) continue;
        const uint8_t coverage = antiAlias ? span.coverage : span.coverage > kOpaque / 2 ? kOpaque : 0;
        uint8_t* const run = mask.At(span.x, y);
        for (int i = 0; i < span.len; ++i) run[i] = coverage;
    }
}

}  // namespace

FT_Library FreeTypeLibrary() {
    static FT_Library library = nullptr;
    if (!library && FT_Init_FreeType(&library) != 0) Fatal("FreeType did not start");
    return library;
}

Outline Outline::Polygon(std::span<const Point> corners, const Matrix& matrix) {
    Outline outline;
    for (const Point corner : corners.first(std::min(corners.size(), kMaxPoints))) outline.Add(matrix.Map(corner));
    outline.CloseContour();
    return outline;
}

Outline Outline::RoundRect(const Rect& rect, float radius, const Matrix& matrix) {
    const Point corners[] = {
        {rect.left, rect.top}, {rect.right, rect.top}, {rect.right, rect.bottom}, {rect.left, rect.bottom}};
    if (radius <= 0) return Polygon(corners, matrix);

    // The direction in which the outline leaves each corner.
    constexpr Point kOnward[] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    Outline outline;
    for (size_t i = 0; i < std::size(corners); ++i) {
        const auto add = [&](Point direction, float distance, int tag) {
            const Point point{corners[i].x + direction.x * distance, corners[i].y + direction.y * distance};
            outline.Add(matrix.Map(point), tag);
        };
        const Point back = kOnward[(i + 1) % std::size(kOnward)];
        add(back, radius, FT_CURVE_TAG_ON);
        add(back, radius * kArcControl, FT_CURVE_TAG_CUBIC);
        add(kOnward[i], radius * kArcControl, FT_CURVE_TAG_CUBIC);
        add(kOnward[i], radius, FT_CURVE_TAG_ON);
    }
    outline.CloseContour();
    return outline;
}

Outline Outline::OfGlyph(const FT_Outline& glyph) {
    Outline outline;
    outline.points_.assign(glyph.points, glyph.points + glyph.n_points);
    outline.tags_.assign(glyph.tags, glyph.tags + glyph.n_points);
    outline.contourEnds_.assign(glyph.contours, glyph.contours + glyph.n_contours);
    for (FT_Vector& point : outline.points_) point.y = -point.y;
    return outline;
}

Outline Outline::Stroked(float width, bool open) const {
    Outline band;
    FT_Stroker stroker = nullptr;
    if (points_.size() < 2 || FT_Stroker_New(FreeTypeLibrary(), &stroker) != 0) return band;

    FT_Stroker_Set(stroker, ToSubpixels(width / 2), FT_STROKER_LINECAP_BUTT,
                   open ? FT_STROKER_LINEJOIN_ROUND : FT_STROKER_LINEJOIN_MITER_FIXED, kMiterLimit);
    FT_Outline path = Borrow();
    FT_UInt pointCount = 0;
    FT_UInt contourCount = 0;
    if (FT_Stroker_ParseOutline(stroker, &path, open) == 0 &&
        FT_Stroker_GetCounts(stroker, &pointCount, &contourCount) == 0 && pointCount > 0 && pointCount <= kMaxPoints) {
        band.points_.resize(pointCount);
        band.tags_.resize(pointCount);
        band.contourEnds_.resize(contourCount);
        FT_Outline target = band.Borrow();
        target.n_points = 0;
        target.n_contours = 0;
        FT_Stroker_Export(stroker, &target);
    }
    FT_Stroker_Done(stroker);
    return band;
}

namespace {

IntRect BoundsOf(const FT_Outline& outline) {
    FT_BBox box;
    FT_Outline_Get_CBox(&outline, &box);
    const auto floor = [](FT_Pos subpixels) { return static_cast<int>(subpixels & -kSubpixels) / kSubpixels; };
    return {floor(box.xMin), floor(box.yMin), -floor(-box.xMax), -floor(-box.yMax)};
}

Mask Render(FT_Outline& outline, const IntRect& clip, bool antiAlias) {
    Mask mask{BoundsOf(outline).Intersection(clip)};
    const IntRect& area = mask.Bounds();
    if (area.IsEmpty()) return mask;
    SpanTarget target{mask, antiAlias};
    FT_Raster_Params parameters = {};
    parameters.flags = FT_RASTER_FLAG_AA | FT_RASTER_FLAG_DIRECT | FT_RASTER_FLAG_CLIP;
    parameters.gray_spans = StoreSpans;
    parameters.user = &target;
    parameters.clip_box = {area.left, area.top, area.right, area.bottom};
    FT_Outline_Render(FreeTypeLibrary(), &outline, &parameters);
    return mask;
}

}  // namespace

IntRect Outline::Bounds() const { return BoundsOf(Borrow()); }

Mask Outline::Rasterize(const IntRect& clip, bool antiAlias, int shift) const {
    FT_Outline outline = Borrow();
    if (shift == 0) return Render(outline, clip, antiAlias);
    // Each glyph is drawn at several phases. Its points are moved in a buffer that is kept for that, where a copy of
    // the whole outline would ask for memory three times for every picture.
    static std::vector<FT_Vector>& moved = *new std::vector<FT_Vector>;
    moved.assign(points_.begin(), points_.end());
    for (FT_Vector& point : moved) point.x += shift;
    outline.points = moved.data();
    return Render(outline, clip, antiAlias);
}

void Outline::Add(Point point, int tag) {
    points_.push_back({ToSubpixels(point.x), ToSubpixels(point.y)});
    tags_.push_back(static_cast<Tag>(tag));
}

void Outline::CloseContour() {
    if (!points_.empty()) contourEnds_.push_back(static_cast<PointIndex>(points_.size() - 1));
}

// FreeType has no read-only outline type.
FT_Outline Outline::Borrow() const {
    return {static_cast<PointIndex>(contourEnds_.size()), static_cast<PointIndex>(points_.size()),
            const_cast<FT_Vector*>(points_.data()),       const_cast<Tag*>(tags_.data()),
            const_cast<PointIndex*>(contourEnds_.data()), FT_OUTLINE_NONE};
}

}  // namespace raster
