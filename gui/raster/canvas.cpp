/*
 * Carries drawing calls from the caller's coordinates to device pixels and lays the result through
 * a Brush. Shapes become outlines in device space, then coverage masks, blurred if the paint asks
 * for it; unscaled boxes can instead stretch a small mask that is kept. Text lays glyph masks, and
 * bitmaps go on row by row, copied or resampled. The transform and clip in state_ govern all of
 * it, and MakeBrush and BrushInside fetch a lazy target only once there is something to paint.
 * ink_ grows with each stroke, and DrawTurnedText uses it to find the part of its picture worth
 * turning.
 */
#include "gui/raster/canvas.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "gui/raster/brush.h"
#include "gui/raster/outline.h"
#include "gui/raster/typeface.h"

namespace raster {
namespace {

// A width of 0 or less gives a hairline, one device pixel wide whatever the transform.
float DeviceStrokeWidth(const Paint& paint, const Matrix& matrix) {
    return paint.strokeWidth > 0 ? paint.strokeWidth * matrix.MeanScale() : 1;
}

// A frame or its shadow is the same all along each side. So only a miniature of it is rasterised and blurred, which
// is kept for the next frame of that style, whatever its size.
struct Miniature {
    Rect rect;
    float radius = 0;
    float strokeWidth = 0;  // 0 for a filled one.
    bool antiAlias = false;
    int blurRadius = 0;
    BlurStyle blurStyle = BlurStyle::Normal;

    bool operator==(const Miniature&) const = default;
};

constexpr float kMaxMiniatureCorner = 128;

const Mask& MaskOf(const Miniature& shape) {
    constexpr size_t kKept = 32;
    // The table is never freed, so no destructor runs for it at exit. A returned mask stays valid
    // until 32 more misses have come round to its entry.
    static auto& kept = *new std::array<std::pair<Miniature, Mask>, kKept>;
    static size_t oldest = 0;
    for (const auto& [key, mask] : kept) {
        if (key == shape) return mask;
    }

    Outline outline = Outline::RoundRect(shape.rect, shape.radius, {});
    if (shape.strokeWidth > 0) outline = outline.Stroked(shape.strokeWidth, false);
    // The entry made longest ago gives way, however often it was used: the 33rd miss overwrites
    // slot 0.
    auto& entry = kept[oldest++ % kKept];
    entry = {shape, outline.Rasterize(outline.Bounds(), shape.antiAlias).Blurred({shape.blurRadius, shape.blurStyle})};
    return entry.second;
}

// Calls visit(picture, x, y) for each glyph, and returns the pen's final x.
template <typename Visit>
Fixed PlaceGlyphs(std::u16string_view text, const Paint& paint, Fixed x, int baseline, Visit visit) {
    constexpr Fixed kPhaseStep = kFixedOne / Glyph::kPhases;
    GlyphWalker walker{text, paint};
    while (walker.Next()) {
        // The added half step picks the nearest phase and not the one below. With 4 phases, say, a
        // pen at 10.9 would become 11.025 and use phase 0 at pixel 11.
        const Fixed pen = x + walker.Start() + kPhaseStep / 2;
        const auto phase = static_cast<int>((pen & (kFixedOne - 1)) / kPhaseStep);
        visit(walker.CurrentGlyph().Picture(phase), static_cast<int>(pen >> 16), baseline);
    }
    return x + walker.End();
}

// Round saturates at 2^24, so rounding to 1/256 of a pixel lets positions reach 65536 pixels.
// Rounding to all 16 fraction bits would stop them at 256.
Fixed ToFixed(float value) { return Fixed{Round(value * 256)} * (kFixedOne / 256); }

// Reads a part of a bitmap between its pixels.
class Sampler {
public:
    // Without soft edges the outermost pixels go on for ever; with them the picture fades into nothing.
    Sampler(const Bitmap& bitmap, const IntRect& source, bool softEdges)
        : bitmap_{bitmap}, source_{source}, softEdges_{softEdges} {}

    // Whole numbers are the centres of source pixels. A u of 2.25 gives x 2 and a weight of 64 out
    // of 256, so three quarters of pixel 2 and one quarter of pixel 3.
    Pixel At(Fixed u, Fixed v) const {
        const int x = static_cast<int>(u >> 16);
        const int y = static_cast<int>(v >> 16);
        const auto across = static_cast<uint32_t>(u >> 8 & 0xFF);
        const auto down = static_cast<uint32_t>(v >> 8 & 0xFF);
        // Two opposite corners inside the source put all four neighbours inside it, so the rows
        // can be read without clamping.
        if (source_.Contains(x, y) && source_.Contains(x + 1, y + 1)) {
            const Pixel* upper = bitmap_.Row(y) + x;
            const Pixel* lower = bitmap_.Row(y + 1) + x;
            return Mix(Mix(upper[0], upper[1], across), Mix(lower[0], lower[1], across), down);
        }
        return Mix(Mix(Edge(x, y), Edge(x + 1, y), across), Mix(Edge(x, y + 1), Edge(x + 1, y + 1), across), down);
    }

private:
    // The source must not be empty, since clamp needs a lower bound that is not above the upper
    // one.
    Pixel Edge(int x, int y) const {
        if (softEdges_ && !source_.Contains(x, y)) return 0;
        return bitmap_.At(std::clamp(x, source_.left, source_.right - 1),
                          std::clamp(y, source_.top, source_.bottom - 1));
    }

    const Bitmap& bitmap_;
    IntRect source_;
    bool softEdges_;
};

}  // namespace

// The copy shares the clip mask. That holds because ClipPolygon puts a new mask in place and
// leaves the old one unchanged.
void Canvas::Save() { saved_.push_back(state_); }

void Canvas::Restore() {
    if (saved_.empty()) return;
    state_ = std::move(saved_.back());
    saved_.pop_back();
}

void Canvas::ClipRect(const Rect& rect) {
    if (state_.matrix.IsAxisAligned()) {
        // A clip mask from earlier can stay as it is: the clip only shrinks, so the mask still
        // covers it.
        state_.clip = state_.clip.Intersection(state_.matrix.Map(rect).Rounded());
        return;
    }
    const Point corners[] = {
        {rect.left, rect.top}, {rect.right, rect.top}, {rect.right, rect.bottom}, {rect.left, rect.bottom}};
    ClipPolygon(corners);
}

// Rasterises only inside the present clip and multiplies in the mask already there, so clips can
// only narrow. The bounds must be read before the mask is moved into its shared pointer.
void Canvas::ClipPolygon(std::span<const Point> corners) {
    Mask mask = Outline::Polygon(corners, state_.matrix).Rasterize(state_.clip, true);
    if (state_.clipMask) mask.Intersect(*state_.clipMask);
    state_.clip = mask.Bounds();
    state_.clipMask = std::make_shared<const Mask>(std::move(mask));
}

void Canvas::DrawPaint(const Paint& paint) { MakeBrush(state_.clip, paint).FillRect(state_.clip); }

void Canvas::DrawRoundRect(const Rect& rect, float radius, const Paint& paint) {
    if (rect.IsEmpty() || AlphaOf(paint.color) == 0) return;
    // A corner cannot take more than half the shorter side: a box of 100 by 20 with radius 50 gets
    // radius 10.
    radius = std::clamp(radius, 0.0f, std::min(rect.Width(), rect.Height()) / 2);
    const float extent = std::max(rect.Width(), rect.Height()) + paint.strokeWidth;
    // Other boxes go through an outline, which is rasterised only near the clip, so large corners
    // do not fill the kept miniatures.
    if (state_.matrix.IsTranslation() && radius + paint.strokeWidth <= kMaxMiniatureCorner &&
        extent <= Bitmap::kMaxSide) {
        return DrawAlignedBox(rect.Offset(state_.matrix.dx, state_.matrix.dy), radius, paint);
    }
    const Outline outline = Outline::RoundRect(rect, radius, state_.matrix);
    if (paint.style == PaintStyle::Fill) return DrawOutline(outline, paint);
    // The outline is already in device space, so the stroke width must be too.
    DrawOutline(outline.Stroked(DeviceStrokeWidth(paint, state_.matrix), false), paint);
}

void Canvas::DrawAlignedBox(const Rect& rect, float radius, const Paint& paint) {
    const bool filled = paint.style == PaintStyle::Fill;
    const int reach = BlurReach(paint.blur);
    const IntRect pixels = rect.Rounded();
    // A sharp box whose edges fall on whole pixels, or may be rounded to them, has no partly
    // covered pixels and needs no mask.
    if (filled && radius == 0 && reach == 0 && (!paint.antiAlias || Rect{pixels} == rect)) {
        return MakeBrush(pixels, paint).FillRect(pixels);
    }

    const float strokeWidth = filled ? 0 : DeviceStrokeWidth(paint, state_.matrix);
    const IntRect outer = rect.RoundedOut();
    // Each half holds a corner, the blur's reach and 2 spare pixels, so the middle column and row
    // lie clear of the corners and can be repeated. Radius 8 and stroke 1 without blur give 2 * (9
    // + 0 + 2) = 22; a box 300 wide then has 278 columns to add. Smaller boxes are rasterised
    // whole, with nothing to add.
    const int miniatureSide = 2 * (Ceil(radius + strokeWidth) + reach + 2);
    const int extraWidth = std::max(0, outer.Width() - miniatureSide);
    const int extraHeight = std::max(0, outer.Height() - miniatureSide);
    // Only whole pixels are taken off, so the fractions of the edges survive and boxes that differ
    // by whole pixels share a mask. A box from 10.5 to 310.5 with a side of 22 becomes 0.5 to
    // 21.5.
    Rect miniature = rect.Offset(static_cast<float>(-outer.left), static_cast<float>(-outer.top));
    miniature.right -= static_cast<float>(extraWidth);
    miniature.bottom -= static_cast<float>(extraHeight);

    const Mask& mask = MaskOf({miniature, radius, strokeWidth, paint.antiAlias, reach, paint.blur.style});
    IntRect bounds = mask.Bounds().Offset(outer.left, outer.top);
    bounds.right += extraWidth;
    bounds.bottom += extraHeight;
    MakeBrush(bounds, paint).FillStretchedMask(mask, outer.left, outer.top, extraWidth, extraHeight);
}

void Canvas::DrawLine(Point from, Point to, const Paint& paint) {
    const bool horizontal = from.y == to.y;
    // The comparison also holds when both coordinates agree or both differ, so single points and
    // slanted lines take the general path.
    if (!state_.matrix.IsTranslation() || horizontal == (from.x == to.x)) {
        const Point ends[] = {from, to};
        return DrawPolyline(ends, paint);
    }

    // A level or upright line is a box, which keeps it crisp when it is not anti-aliased.
    const float half = DeviceStrokeWidth(paint, state_.matrix) / 2;
    // A hairline at y 10 spans 9.5 to 10.5, which rounds to exactly the pixel row 10.
    const Rect box = horizontal ? Rect{std::min(from.x, to.x), from.y - half, std::max(from.x, to.x), from.y + half}
                                : Rect{from.x - half, std::min(from.y, to.y), from.x + half, std::max(from.y, to.y)};
    Paint fill = paint;
    fill.style = PaintStyle::Fill;
    DrawRect(box, fill);
}

void Canvas::DrawPolyline(std::span<const Point> points, const Paint& paint) {
    DrawOutline(Outline::Polygon(points, state_.matrix).Stroked(DeviceStrokeWidth(paint, state_.matrix), true), paint);
}

void Canvas::DrawOutline(const Outline& outline, const Paint& paint) {
    // Shapes just outside the clip can still blur into it, so they are rasterised that much
    // further out.
    DrawMask(outline.Rasterize(state_.clip.Grown(BlurReach(paint.blur)), paint.antiAlias), paint);
}

void Canvas::DrawMask(const Mask& mask, const Paint& paint) {
    const Mask blurred = mask.Blurred(paint.blur);
    MakeBrush(blurred.Bounds(), paint).FillMask(blurred, 0, 0);
}

float Canvas::DrawText(std::u16string_view text, Point origin, const Paint& paint) {
    // A half turn is axis-aligned too, with xx at -1, so the sign needs its own check.
    if (!state_.matrix.IsAxisAligned() || state_.matrix.xx < 0) return DrawTurnedText(text, origin, paint);
    const float scale = state_.matrix.MeanScale();
    Paint device = paint;
    device.textSize = Round(static_cast<float>(paint.textSize) * scale);
    if (device.textSize <= 0) return origin.x;

    const Point pen = state_.matrix.Map(origin);
    // Glyphs have phases only across, so the baseline goes to a whole pixel while x keeps its
    // fraction.
    const int baseline = Round(pen.y);
    Fixed start = ToFixed(pen.x);
    if (paint.textAlign != TextAlign::Left) {
        start -= MeasureAdvance(text, device) / (paint.textAlign == TextAlign::Center ? 2 : 1);
    }

    Fixed end = 0;
    if (const int reach = BlurReach(paint.blur); reach > 0) {
        // The glyphs gather in one mask and are blurred together, so that neighbours do not darken
        // each other where their blurs overlap. At size 20 on baseline 100 the band runs from 60
        // to 120.
        const IntRect band{state_.clip.left, baseline - 2 * device.textSize, state_.clip.right,
                           baseline + device.textSize};
        Mask run{band.Intersection(state_.clip).Grown(reach)};
        end =
            PlaceGlyphs(text, device, start, baseline, [&](const Mask& glyph, int x, int y) { run.Add(glyph, x, y); });
        DrawMask(run, paint);
    } else {
        // One brush lays every glyph: making one for each costs about as much as laying a small glyph.
        std::optional<Brush> brush;
        end = PlaceGlyphs(text, device, start, baseline, [&](const Mask& glyph, int x, int y) {
            const IntRect area = glyph.Bounds().Offset(x, y).Intersection(state_.clip);
            if (area.IsEmpty()) return;
            // MakeBrush would add the whole clip to the ink; here only the glyph areas count. The
            // brush waits for the first visible glyph, so text outside the clip fetches no bitmap.
            if (!brush) brush = BrushInside(state_.clip, paint);
            if (brush->Area().IsEmpty()) return;
            ink_ = ink_.Union(area);
            brush->FillMask(glyph, x, y);
        });
    }
    // Back to the caller's units: at scale 2, a pen at 100 and an end at 160 give origin.x + 30.
    return origin.x + (static_cast<float>(end) / kFixedOne - pen.x) / scale;
}

// The cached glyphs are upright, so the text is drawn upright and turned as a picture.
float Canvas::DrawTurnedText(std::u16string_view text, Point origin, const Paint& paint) {
    const int margin = paint.textSize + BlurReach(paint.blur);
    // The origin sits in the centre with the full advance free on both sides, so every alignment
    // fits. An advance of 90 and a margin of 20 make a picture of 220 by 40.
    const int reach = static_cast<int>(MeasureAdvance(text, paint) / kFixedOne) + margin;
    const Point centre{static_cast<float>(reach), static_cast<float>(margin)};
    Bitmap upright;
    upright.Allocate(2 * reach, 2 * margin);
    Canvas canvas{upright};
    // This canvas has no transform, so DrawText takes its upright path and does not come back
    // here.
    const float advance = canvas.DrawText(text, centre, paint) - centre.x;
    const IntRect ink = canvas.InkBounds();
    DrawBitmapRect(upright, ink, Rect{ink}.Offset(origin.x - centre.x, origin.y - centre.y));
    return origin.x + advance;
}

void Canvas::DrawBitmap(const Bitmap& bitmap, int x, int y, const Paint& paint) {
    DrawBitmapRect(bitmap, bitmap.Bounds(), bitmap.Bounds().Offset(x, y), paint);
}

void Canvas::DrawBitmapRect(const Bitmap& bitmap, const IntRect& source, const Rect& destination, const Paint& paint) {
    const IntRect present = source.Intersection(bitmap.Bounds());
    if (present.IsEmpty() || destination.IsEmpty()) return;
    const Rect from = source;
    // Read from the right: for a source from 10 to 20 and a destination from 100 to 130, x 12
    // becomes (12 - 10) * 3 + 100 = 106. The scale uses the full source, so cutting it to the
    // bitmap does not shift the rest.
    const Matrix toDevice = state_.matrix * Matrix::Translation(destination.left, destination.top) *
                            Matrix::Scaling(destination.Width() / from.Width(), destination.Height() / from.Height()) *
                            Matrix::Translation(-from.left, -from.top);
    if (!toDevice.IsTranslation()) return DrawResampled(bitmap, present, toDevice, paint);

    // A shift by a fraction is rounded, which copies the pixels unchanged instead of blurring
    // them.
    const int dx = Round(toDevice.dx);
    const int dy = Round(toDevice.dy);
    Brush brush = MakeBrush(present.Offset(dx, dy), paint);
    const IntRect area = brush.Area();
    for (int y = area.top; y < area.bottom; ++y) {
        brush.DrawRow(y, bitmap.Row(y - dy) + (area.left - dx), bitmap.IsOpaque());
    }
}

void Canvas::DrawResampled(const Bitmap& bitmap, const IntRect& source, const Matrix& toDevice, const Paint& paint) {
    const bool upright = toDevice.IsAxisAligned();
    const Rect covered = toDevice.Map(Rect{source});
    // Turned pictures fade out past their edges, so they need a pixel more all round.
    Brush brush = MakeBrush(upright ? covered.Rounded() : covered.RoundedOut().Grown(1), paint);
    const IntRect area = brush.Area();
    if (area.IsEmpty()) return;

    // Positions count from the device's origin, so that a pixel comes out the same under any clip.
    const Matrix toSource = Matrix::Translation(-0.5f, -0.5f) * toDevice.Inverse() * Matrix::Translation(0.5f, 0.5f);
    // Steps are multiplied by whole coordinates, so they keep all 16 fraction bits. Round then
    // limits them to 256 source pixels for each device pixel.
    const auto step = [](float factor) { return Fixed{Round(factor * kFixedOne)}; };
    // The half pixels in toSource make centres map to centres. At double size, x 1 gives 1.5 / 2 -
    // 0.5 = 0.25.
    const Fixed uPerX = step(toSource.xx), uPerY = step(toSource.xy), uOrigin = ToFixed(toSource.dx);
    const Fixed vPerX = step(toSource.yx), vPerY = step(toSource.yy), vOrigin = ToFixed(toSource.dy);

    const Sampler sampler{bitmap, source, !upright};
    std::vector<Pixel> row(static_cast<size_t>(area.Width()));
    for (int y = area.top; y < area.bottom; ++y) {
        // Each row starts afresh from the origin, so that no error is carried down from row to
        // row.
        Fixed u = uOrigin + uPerX * area.left + uPerY * y;
        Fixed v = vOrigin + vPerX * area.left + vPerY * y;
        for (Pixel& pixel : row) {
            pixel = sampler.At(u, v);
            u += uPerX;
            v += vPerX;
        }
        // Soft edges let transparency in, even from an opaque bitmap.
        brush.DrawRow(y, row.data(), upright && bitmap.IsOpaque());
    }
}

Brush Canvas::MakeBrush(const IntRect& bounds, const Paint& paint) {
    const IntRect area = bounds.Intersection(state_.clip);
    if (area.IsEmpty()) return {};
    Brush brush = BrushInside(area, paint);
    // The brush's own area is empty when nothing can be drawn, which leaves the ink alone.
    ink_ = ink_.Union(brush.Area());
    return brush;
}

// The area lies inside the clip. The ink is left as it is.
Brush Canvas::BrushInside(const IntRect& area, const Paint& paint) {
    if (AlphaOf(paint.color) == 0) return {};
    // The supplier is cleared as it is asked, so it is asked only once. If it gives null, later
    // strokes draw nothing.
    if (lazyTarget_) target_ = std::exchange(lazyTarget_, nullptr)->Acquire();
    if (!target_) return {};
    // The brush borrows the clip mask, so it must not be used after the clip changes.
    return {*target_, area, state_.clipMask.get(), paint, state_.matrix};
}

}  // namespace raster
