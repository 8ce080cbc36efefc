/*
 * Blends rectangles, coverage masks and rows of picture pixels into a target bitmap with one
 * paint. The fill methods cut their shape to area_ and then take one of two paths. A plain colour
 * goes to the row functions in bulk, with nothing but pixel_ as its colour; anything else is
 * worked out pixel by pixel and ends in Plot, where the clip mask is applied. Gradient colours
 * come from ColorAt, and RowColors keeps the last computed row for FillRect.
 */
#include "gui/raster/brush.h"

#include <algorithm>
#include <cmath>

#include "gui/raster/rows.h"

namespace raster {

// The target and the clip mask are held by pointer and must outlive the brush.
Brush::Brush(Bitmap& target, const IntRect& area, const Mask* clipMask, const Paint& paint, const Matrix& matrix)
    : target_{&target},
      area_{area},
      clipMask_{clipMask},
      colorMatrix_{paint.colorMatrix},
      pixel_{Premultiply(paint.color)} {
    // A gradient whose radius is not positive is dropped, leaving the plain colour. Otherwise
    // centre and radius are converted to target coordinates once, so ColorAt can use pixel
    // positions directly. The radius takes the mean scale, so the gradient stays circular under an
    // uneven matrix.
    if (paint.gradient && paint.gradient->radius > 0) {
        gradient_ = paint.gradient;
        gradient_->center = matrix.Map(gradient_->center);
        gradient_->radius *= matrix.MeanScale();
        inner_ = Premultiply(gradient_->inner);
        outer_ = Premultiply(gradient_->outer);
    }
}

void Brush::FillRect(const IntRect& rect, uint8_t coverage) {
    const IntRect inside = rect.Intersection(area_);
    if (inside.IsEmpty() || coverage == 0) return;
    const Pixel pixel = Scale(pixel_, WeightOf(coverage));
    for (int y = inside.top; y < inside.bottom; ++y) {
        if (IsPlainColor()) {
            BlendColorRow(target_->Row(y) + inside.left, inside.Width(), pixel);
        } else {
            // These colours do not include the coverage, which Plot applies; the same kept row can
            // therefore serve rectangles of different coverage.
            const Pixel* colors = RowColors(inside.left, inside.right, y);
            for (int x = inside.left; x < inside.right; ++x) Plot(x, y, colors[x - inside.left], coverage);
        }
    }
}

void Brush::FillMask(const Mask& mask, int dx, int dy) {
    const IntRect inside = mask.Bounds().Offset(dx, dy).Intersection(area_);
    if (inside.IsEmpty()) return;
    // The call steps down by the target's width, so the target's rows must lie one after another,
    // as they do in a bitmap that shares no rows. The mask is read in its own coordinates: with dx
    // 10 and inside.left 12, reading starts at mask column 2.
    if (IsPlainColor()) {
        // Most masks are glyphs, a few pixels wide: their rows are laid in one call.
        return BlendCoverageRows(target_->Row(inside.top) + inside.left, target_->Width(),
                                 mask.At(inside.left - dx, inside.top - dy), mask.Bounds().Width(), inside.Width(),
                                 inside.Height(), pixel_);
    }
    for (int y = inside.top; y < inside.bottom; ++y) {
        FillCoverage(inside.left, y, mask.At(inside.left - dx, y - dy), inside.Width());
    }
}

// Enlarges a mask without scaling it, by repeating its middle column and middle row, so corners
// keep their shape. A mask 9 wide draws columns 0 to 3, then column 4 extraWidth times, then
// columns 4 to 8.
void Brush::FillStretchedMask(const Mask& mask, int dx, int dy, int extraWidth, int extraHeight) {
    const IntRect& bounds = mask.Bounds();
    if (bounds.IsEmpty()) return;
    const int leftWidth = bounds.Width() / 2;
    const int middleRow = bounds.top + bounds.Height() / 2;
    const int left = bounds.left + dx;
    const int bottom = std::min(bounds.bottom + dy + extraHeight, area_.bottom);
    for (int y = std::max(bounds.top + dy, area_.top); y < bottom; ++y) {
        // Rows above the middle map directly, the middle one repeats, and the rest are shifted
        // back. For 9 rows from 0, dy 0 and extraHeight 10, y 3 reads row 3, y 4 to 14 read row 4,
        // and y 18 reads row 8.
        const int row = y - dy < middleRow ? y - dy : std::max(middleRow, y - dy - extraHeight);
        const uint8_t* coverage = mask.At(bounds.left, row);
        if (IsPlainColor()) {
            // The frames of controls: one call a row, where the three parts would take several.
            const int first = std::max(area_.left - left, 0);
            BlendStretchedCoverageRow(target_->Row(y) + left + first, coverage, leftWidth, extraWidth, bounds.Width(),
                                      first, area_.right - left, pixel_);
            continue;
        }
        // The three parts are not cut to the area here, since FillCoverage and FillRect each do
        // that.
        FillCoverage(left, y, coverage, leftWidth);
        FillRect(IntRect::At(left + leftWidth, y, extraWidth, 1), coverage[leftWidth]);
        FillCoverage(left + leftWidth + extraWidth, y, coverage + leftWidth, bounds.Width() - leftWidth);
    }
}

// Expects one pixel for each column of area_, starting at its left edge, and a y inside the
// target, as nothing is cut here. Of the paint's colour only the alpha counts, as the opacity of
// the row.
void Brush::DrawRow(int y, const Pixel* pixels, bool opaque) {
    const uint32_t alpha = AlphaOf(pixel_);
    Pixel* const row = target_->Row(y) + area_.left;
    // The colour matrix is applied to unpremultiplied colours, hence the conversion there and back
    // around it.
    if (clipMask_ || colorMatrix_) {
        for (int i = 0; i < area_.Width(); ++i) {
            const Pixel pixel =
                colorMatrix_ ? Premultiply(Transform(*colorMatrix_, Unpremultiply(pixels[i]))) : pixels[i];
            Plot(area_.left + i, y, pixel, alpha);
        }
    } else if (alpha != kOpaque) {
        BlendWeightedRow(row, pixels, area_.Width(), WeightOf(alpha));
    } else if (opaque) {
        CopyRow(row, pixels, area_.Width());
    } else {
        BlendRow(row, pixels, area_.Width());
    }
}

void Brush::FillCoverage(int x, int y, const uint8_t* coverage, int count) {
    const int first = std::max(x, area_.left);
    const int end = std::min(x + count, area_.right);
    if (first >= end) return;
    // Coverage is indexed from x, not from the cut edge: with x 5 and area_.left 8, reading starts
    // at the fourth byte.
    if (IsPlainColor()) return BlendCoverageRow(target_->Row(y) + first, coverage + (first - x), end - first, pixel_);
    for (int i = first; i < end; ++i) {
        if (coverage[i - x] != 0) Plot(i, y, ColorAt(i, y), coverage[i - x]);
    }
}

Pixel Brush::ColorAt(int x, int y) const {
    if (!gradient_) return pixel_;
    // The half moves from the pixel's corner to its centre.
    const float dx = static_cast<float>(x) + 0.5f - gradient_->center.x;
    const float dy = static_cast<float>(y) + 0.5f - gradient_->center.y;
    const int weight =
        std::clamp<int>(Round(std::sqrt(dx * dx + dy * dy) / gradient_->radius * kFullWeight), 0, kFullWeight);
    // The weight runs from the centre to the radius: at distance 5 of radius 10 it is half, and
    // from 10 outwards it stays full. The paint's own alpha then fades the mixed colour.
    return Scale(Mix(inner_, outer_, static_cast<uint32_t>(weight)), WeightOf(AlphaOf(pixel_)));
}

const Pixel* Brush::RowColors(int first, int end, int y) {
    // A squared distance is never negative, so -1 can stand for having no gradient.
    float distance = -1;
    if (gradient_) {
        const float dy = static_cast<float>(y) + 0.5f - gradient_->center.y;
        // With the centre at y 10, rows 9 and 10 both give 0.25, so the second reuses the colours
        // of the first.
        distance = dy * dy;
    }
    // Rows at the same distance above and below the centre have the same colours; so do all rows of a plain colour.
    if (distance != rowDistance_ || first != rowFirst_ || end != rowEnd_ || rowColors_.empty()) {
        rowColors_.resize(static_cast<size_t>(end - first));
        for (int x = first; x < end; ++x) rowColors_[static_cast<size_t>(x - first)] = ColorAt(x, y);
        rowDistance_ = distance;
        rowFirst_ = first;
        rowEnd_ = end;
    }
    // The pointer holds until the next call, which may refill or move the row.
    return rowColors_.data();
}

void Brush::Plot(int x, int y, Pixel pixel, uint32_t coverage) {
    // The clip mask is read at target coordinates and must cover the pixels plotted. It scales the
    // coverage, so half of half leaves about a quarter.
    if (clipMask_) coverage = MultiplyBytes(coverage, *clipMask_->At(x, y));
    Pixel& below = target_->Row(y)[x];
    if (coverage != 0) below = Over(Scale(pixel, WeightOf(coverage)), below);
}

}  // namespace raster
