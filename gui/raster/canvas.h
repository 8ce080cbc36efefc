// Draws shapes, text and bitmaps over the pixels of a bitmap, under a transform and a clip.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "gui/raster/bitmap.h"
#include "gui/raster/mask.h"
#include "gui/raster/paint.h"

namespace raster {

class Brush;
class Outline;

// Supplies a canvas with its bitmap when the first stroke lands, so that drawing nothing costs no pixels.
class LazyBitmap {
public:
    // Null when the bitmap cannot be had.
    virtual Bitmap* Acquire() = 0;

protected:
    ~LazyBitmap() = default;
};

class Canvas {
public:
    explicit Canvas(Bitmap& target) : target_{&target}, state_{.clip = target.Bounds()} {}
    Canvas(LazyBitmap& target, int width, int height)
        : lazyTarget_{&target}, state_{.clip = IntRect::OfSize(width, height)} {}

    // Save keeps the transform and the clip for the matching Restore.
    void Save();
    void Restore();

    void Concat(const Matrix& matrix) { state_.matrix = state_.matrix * matrix; }
    void Translate(float dx, float dy) { Concat(Matrix::Translation(dx, dy)); }
    void Scale(float x, float y) { Concat(Matrix::Scaling(x, y)); }
    void Rotate(float degrees, Point pivot) { Concat(Matrix::Rotation(degrees, pivot)); }

    void ClipRect(const Rect& rect);
    // The polygon is closed from its last corner to its first.
    void ClipPolygon(std::span<const Point> corners);

    // Covers everything inside the clip.
    void DrawPaint(const Paint& paint);
    void DrawRect(const Rect& rect, const Paint& paint) { DrawRoundRect(rect, 0, paint); }
    void DrawRoundRect(const Rect& rect, float radius, const Paint& paint);
    // Lines are always stroked, and have flat ends.
    void DrawLine(Point from, Point to, const Paint& paint);
    void DrawPolyline(std::span<const Point> points, const Paint& paint);

    // The origin lies on the baseline. Returns where the next character would go.
    float DrawText(std::u16string_view text, Point origin, const Paint& paint);

    void DrawBitmap(const Bitmap& bitmap, int x, int y, const Paint& paint = {});
    void DrawBitmapRect(const Bitmap& bitmap, const IntRect& source, const Rect& destination, const Paint& paint = {});

    // Holds every pixel drawn so far.
    const IntRect& InkBounds() const { return ink_; }

private:
    struct State {
        Matrix matrix = {};
        IntRect clip = {};
        std::shared_ptr<const Mask> clipMask = {};  // Covers at least the clip, when there is one.
    };

    // Draws inside the bounds and the clip, which the ink takes in.
    Brush MakeBrush(const IntRect& bounds, const Paint& paint);
    Brush BrushInside(const IntRect& area, const Paint& paint);
    void DrawAlignedBox(const Rect& rect, float radius, const Paint& paint);
    void DrawOutline(const Outline& outline, const Paint& paint);
    void DrawMask(const Mask& mask, const Paint& paint);
    float DrawTurnedText(std::u16string_view text, Point origin, const Paint& paint);
    void DrawResampled(const Bitmap& bitmap, const IntRect& source, const Matrix& toDevice, const Paint& paint);

    Bitmap* target_ = nullptr;
    LazyBitmap* lazyTarget_ = nullptr;
    State state_;
    std::vector<State> saved_;
    IntRect ink_;
};

}  // namespace raster
