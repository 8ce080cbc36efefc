// Points, rectangles and affine transforms.
#pragma once

#include <array>

namespace raster {

struct Point {
    float x = 0;
    float y = 0;
};

// Whole pixels. The right and bottom edges are not part of the rectangle.
struct IntRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    static constexpr IntRect At(int x, int y, int width, int height) { return {x, y, x + width, y + height}; }
    static constexpr IntRect OfSize(int width, int height) { return {0, 0, width, height}; }

    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr bool IsEmpty() const { return left >= right || top >= bottom; }
    constexpr bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    constexpr bool Contains(const IntRect& other) const {
        return !IsEmpty() && !other.IsEmpty() && other.left >= left && other.top >= top && other.right <= right &&
               other.bottom <= bottom;
    }
    // Rectangles that only touch do not intersect.
    constexpr bool Intersects(const IntRect& other) const { return !Intersection(other).IsEmpty(); }
    constexpr IntRect Intersection(const IntRect& other) const {
        return {left > other.left ? left : other.left, top > other.top ? top : other.top,
                right < other.right ? right : other.right, bottom < other.bottom ? bottom : other.bottom};
    }
    constexpr IntRect Union(const IntRect& other) const {
        if (IsEmpty()) return other;
        if (other.IsEmpty()) return *this;
        return {left < other.left ? left : other.left, top < other.top ? top : other.top,
                right > other.right ? right : other.right, bottom > other.bottom ? bottom : other.bottom};
    }
    constexpr IntRect Offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    constexpr IntRect Grown(int by) const { return {left - by, top - by, right + by, bottom + by}; }
    // The parts of the rectangle around a hole inside it: the bands above and below it, and those to its sides.
    constexpr std::array<IntRect, 4> Around(const IntRect& hole) const {
        return {IntRect{left, top, right, hole.top}, IntRect{left, hole.bottom, right, bottom},
                IntRect{left, hole.top, hole.left, hole.bottom}, IntRect{hole.right, hole.top, right, hole.bottom}};
    }
    constexpr bool operator==(const IntRect&) const = default;
};

struct Rect {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;

    constexpr Rect() = default;
    constexpr Rect(float l, float t, float r, float b) : left{l}, top{t}, right{r}, bottom{b} {}
    constexpr Rect(const IntRect& r) : Rect(float(r.left), float(r.top), float(r.right), float(r.bottom)) {}

    constexpr float Width() const { return right - left; }
    constexpr float Height() const { return bottom - top; }
    constexpr bool IsEmpty() const { return !(left < right && top < bottom); }
    constexpr Rect Offset(float dx, float dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    constexpr Rect Grown(float by) const { return {left - by, top - by, right + by, bottom + by}; }
    constexpr bool operator==(const Rect&) const = default;

    IntRect Rounded() const;
    // The smallest rectangle of whole pixels that holds this one.
    IntRect RoundedOut() const;
};

// Maps (x, y) to (xx * x + xy * y + dx, yx * x + yy * y + dy).
struct Matrix {
    float xx = 1, xy = 0, dx = 0;
    float yx = 0, yy = 1, dy = 0;

    static constexpr Matrix Translation(float x, float y) { return {1, 0, x, 0, 1, y}; }
    static constexpr Matrix Scaling(float x, float y) { return {x, 0, 0, 0, y, 0}; }
    // Clockwise on the screen.
    static Matrix Rotation(float degrees, Point pivot);

    constexpr bool IsAxisAligned() const { return xy == 0 && yx == 0; }
    constexpr bool IsTranslation() const { return IsAxisAligned() && xx == 1 && yy == 1; }
    constexpr Point Map(Point p) const { return {xx * p.x + xy * p.y + dx, yx * p.x + yy * p.y + dy}; }
    // The bounding box of the mapped rectangle.
    Rect Map(const Rect& rect) const;
    // A transform that collapses the plane has no inverse and gives the one that maps everything to the origin.
    Matrix Inverse() const;
    // By how much lengths grow, on average.
    float MeanScale() const;
    // The right-hand transform applies first.
    Matrix operator*(const Matrix& first) const;
};

// Rounds down, saturating far outside any screen so that sums of coordinates cannot overflow.
int Floor(float value);
inline int Ceil(float value) { return -Floor(-value); }
inline int Round(float value) { return Floor(value + 0.5f); }

}  // namespace raster
