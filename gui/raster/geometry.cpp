/*
 * Rounds coordinates to whole pixels and builds, combines and inverts the transforms that map
 * them. Every rounding goes through Floor, so its limits hold for Round and Ceil too.
 */
#include "gui/raster/geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace raster {

int Floor(float value) {
    constexpr int kLimit = 1 << 24;
    // Written as a negation so that NaN lands here as well and never reaches the cast.
    if (!(value > -kLimit)) return -kLimit;
    if (value > kLimit) return kLimit;
    const int truncated = static_cast<int>(value);
    // The cast cuts towards zero: -1.5 becomes -1, which is above the value, so the result is -2.
    return static_cast<float>(truncated) > value ? truncated - 1 : truncated;
}

IntRect Rect::Rounded() const { return {Round(left), Round(top), Round(right), Round(bottom)}; }

IntRect Rect::RoundedOut() const { return {Floor(left), Floor(top), Ceil(right), Ceil(bottom)}; }

Matrix Matrix::Rotation(float degrees, Point pivot) {
    // Quarter turns must come out exact, or they would blur what they turn.
    const auto snap = [](float value) { return std::fabs(value) < 1e-6f ? 0 : value; };
    const float radians = degrees * (std::numbers::pi_v<float> / 180);
    const float sine = snap(std::sin(radians));
    const float cosine = snap(std::cos(radians));
    return Translation(pivot.x, pivot.y) * Matrix{cosine, -sine, 0, sine, cosine, 0} * Translation(-pivot.x, -pivot.y);
}

Rect Matrix::Map(const Rect& rect) const {
    const Point first = Map(Point{rect.left, rect.top});
    Rect box{first.x, first.y, first.x, first.y};
    // A turn can bring any corner to any side, so all four are needed.
    for (const Point corner : {Point{rect.right, rect.top}, {rect.right, rect.bottom}, {rect.left, rect.bottom}}) {
        const Point p = Map(corner);
        box = {std::min(box.left, p.x), std::min(box.top, p.y), std::max(box.right, p.x), std::max(box.bottom, p.y)};
    }
    return box;
}

Matrix Matrix::Inverse() const {
    const float determinant = xx * yy - xy * yx;
    if (determinant == 0) return Scaling(0, 0);
    // Undoes the steps in reverse order: the shift comes off first, then the rest.
    return Matrix{yy / determinant, -xy / determinant, 0, -yx / determinant, xx / determinant, 0} *
           Translation(-dx, -dy);
}

// The root of the area's growth: scaling by 2 and 8 gives 4. Plain shifts give exactly 1.
float Matrix::MeanScale() const { return IsTranslation() ? 1 : std::sqrt(std::fabs(xx * yy - xy * yx)); }

Matrix Matrix::operator*(const Matrix& first) const {
    return {xx * first.xx + xy * first.yx, xx * first.xy + xy * first.yy, xx * first.dx + xy * first.dy + dx,
            yx * first.xx + yy * first.yx, yx * first.xy + yy * first.yy, yx * first.dx + yy * first.dy + dy};
}

}  // namespace raster
