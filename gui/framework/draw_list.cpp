#include "gui/framework/draw_list.h"

#include <algorithm>

#include "gui/framework/compositor.h"
#include "gui/raster/rows.h"

using raster::IntRect;

namespace {

// Measuring a bitmap costs about as much as blending it once. That pays back for large layers, whose opaque parts hide
// what lies below them, and for pictures, which are measured once; but not for a line of text that is painted again as
// soon as it changes.
constexpr int kMinMeasuredPixels = 32 * 1024;

// Past this many splits of one area, what is left of it is drawn from the highest layer that hides all of it.
constexpr int kMaxSplits = 64;

}  // namespace

void DrawList::Reset(const IntRect& clip) {
    layers_.clear();
    clip_ = clip;
    hasBlur_ = false;
    hasFlattened_ = false;
}

void DrawList::Build(CView& view, const IntRect& clip, uint8_t inheritedAlpha) {
    Reset(clip);
    AddView(view, {.clip = clip, .alpha = inheritedAlpha});
}

void DrawList::BuildContents(CView& view) {
    Reset(view.GetScreenRect());
    AddContents(view, {.clip = clip_});
}

void DrawList::AddView(CView& view, Context context) {
    if (!view.visible_) return;
    const IntRect rect = view.GetScreenRect();
    // Children that are not clipped can show where their parent has no pixels, even when it has no size at all.
    // The parent's own layer is then cut away by its clip in AddLayer.
    const bool showsItself = rect.Intersects(clip_);
    if (!showsItself && view.ClipsChildren()) return;
    if (view.blurBehind_ && showsItself) {
        layers_.push_back({.view = &view, .context = context, .blursScreen = true});
        hasBlur_ = true;
    }

    if (view.clipChildren_) {
        const IntRect clip = context.rotated ? context.matrix.Map(raster::Rect{rect}).RoundedOut() : rect;
        context.clip = context.clip.Intersection(clip);
    }
    context.alpha = static_cast<uint8_t>(context.alpha * view.alpha_ / raster::kOpaque);
    if (context.clip.IsEmpty() || context.alpha == 0) return;
    if (view.rotation_ != 0) {
        context.rotated = true;
        context.matrix = context.matrix * view.GetRotationMatrix();
    }

    if (!view.flatten_) return AddContents(view, context);
    hasFlattened_ = true;
    const raster::Bitmap& flattened = view.GetFlattenedBitmap();
    AddLayer({.view = &view, .context = context, .rect = rect, .bitmap = &flattened, .ink = flattened.Bounds()});
}

void DrawList::AddContents(CView& view, const Context& context) {
    static constexpr raster::ColorMatrix kZeroMatrix = {};
    const COffscreenSurface& cache = view.cache_;
    if (cache.IsRendered()) {
        const raster::ColorMatrix* matrix = view.colorMatrix_ ? view.colorMatrix_.get() : &kZeroMatrix;
        AddLayer({.view = &view,
                  .context = context,
                  .rect = view.GetScreenRect(),
                  .surface = &cache,
                  .colorMatrix = view.useColorMatrix_ ? matrix : nullptr});
    }
    for (CView& child : view.Children()) AddView(child, context);
}

void DrawList::AddLayer(Layer layer) {
    layer.reach = layer.context.clip;
    // A surface that shows nothing yet keeps its place, so that it can take on pixels without the list being made
    // again.
    const bool keepsPlace = layer.surface && layer.rect.Intersects(layer.reach);
    if (Shape(layer) || keepsPlace) layers_.push_back(layer);
}

bool DrawList::Refresh(const CView& view) {
    const auto layer =
        std::ranges::find_if(layers_, [&](const Layer& each) { return each.view == &view && each.surface; });
    if (layer == layers_.end()) return false;
    Shape(*layer);
    return true;
}

// Takes what the layer shows from its surface and narrows its clip to that. False when nothing of it shows.
bool DrawList::Shape(Layer& layer) {
    if (const COffscreenSurface* surface = layer.surface) {
        layer.bitmap = surface->GetBitmap();
        layer.ink = surface->InkBounds();
        layer.measurable = !surface->IsWrittenDirectly();
        layer.lasting = surface->ShowsPicture();
    }
    Context& context = layer.context;
    IntRect covered = layer.bitmap ? layer.ink.Intersection(layer.bitmap->Bounds()) : layer.ink;
    covered = covered.Offset(layer.rect.left, layer.rect.top);
    if (context.rotated && !covered.IsEmpty()) {
        covered = context.matrix.Map(raster::Rect{covered}).RoundedOut().Grown(1);
    }
    context.clip = layer.reach.Intersection(covered);

    const bool solid = layer.bitmap ? layer.bitmap->IsOpaque() : raster::AlphaOf(ColorOf(layer)) == raster::kOpaque;
    layer.opaque = solid && context.alpha == raster::kOpaque && !context.rotated && !layer.colorMatrix;
    return !context.clip.IsEmpty();
}

// Those that can draw inside the area. A list holds the whole screen, of which a key changes a few small areas, and
// each piece of an area is looked for among its own layers only.
std::vector<const DrawList::Layer*> DrawList::Reaching(const IntRect& area) const {
    std::vector<const Layer*> reaching;
    reaching.reserve(layers_.size());
    for (const Layer& layer : layers_) {
        // Most lie above or below the area, which is tested first. A layer whose clip is empty may be taken in, and is
        // passed over as the pieces are drawn.
        const IntRect& clip = layer.context.clip;
        const bool reaches =
            clip.top < area.bottom && area.top < clip.bottom && clip.left < area.right && area.left < clip.right;
        // A blur reads whatever lies below it, inside the area or not.
        if (reaches || layer.blursScreen) reaching.push_back(&layer);
    }
    return reaching;
}

// The topmost layer that hides the whole area.
const DrawList::Layer* DrawList::FindCover(Layers layers, const IntRect& area) {
    for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer) {
        if ((*layer)->opaque && (*layer)->context.clip.Contains(area)) return *layer;
    }
    return nullptr;
}

void DrawList::Draw(raster::Canvas& canvas, const IntRect& area, int dx, int dy) const {
    for (const Layer& layer : layers_) {
        if (layer.blursScreen || !layer.context.clip.Intersects(area)) continue;
        canvas.Save();
        canvas.Translate(static_cast<float>(-dx), static_cast<float>(-dy));
        DrawLayer(canvas, layer, area);
        canvas.Restore();
    }
}

// Where an opaque layer hides all that lies below it.
IntRect DrawList::HiddenBy(const Layer& layer) {
    if (layer.blursScreen) return {};
    if (layer.opaque) return layer.context.clip;
    const raster::PixelRuns* runs = PlainRuns(layer);
    if (!runs || layer.context.alpha != raster::kOpaque) return {};
    return runs->OpaqueCore().Offset(layer.rect.left, layer.rect.top).Intersection(layer.context.clip);
}

// A layer of pixels that is drawn without a transform or a colour filter.
bool DrawList::IsPlain(const Layer& layer) { return layer.bitmap && !layer.context.rotated && !layer.colorMatrix; }

// The runs of a plain layer that is worth measuring.
const raster::PixelRuns* DrawList::PlainRuns(const Layer& layer) {
    const bool worthMeasuring =
        layer.measurable && (layer.lasting || layer.ink.Width() * layer.ink.Height() >= kMinMeasuredPixels);
    return IsPlain(layer) && !layer.bitmap->IsOpaque() && worthMeasuring ? &layer.bitmap->Runs(layer.ink) : nullptr;
}

// Calls visit(layers, piece, first, end, onBlack) for pieces of the area, in an order in which drawing the layers from
// first up to end over each piece, on black where onBlack is set, gives the picture. A layer that hides part of the
// area ends the walk down there, and the rest of the area goes on below it.
template <typename Visit>
void DrawList::Uncover(Layers layers, const IntRect& area, size_t end, int& splits, Visit& visit) {
    for (size_t cover = end; cover > 0; --cover) {
        // Many layers lie elsewhere in the area, and what a layer hides lies inside its clip.
        if (!layers[cover - 1]->context.clip.Intersects(area)) continue;
        const IntRect hidden = area.Intersection(HiddenBy(*layers[cover - 1]));
        if (hidden.IsEmpty()) continue;
        if (hidden != area) {
            if (++splits > kMaxSplits) continue;
            for (const IntRect& piece : area.Around(hidden)) {
                if (!piece.IsEmpty()) Uncover(layers, piece, cover - 1, splits, visit);
            }
        }
        return visit(layers, area, cover - 1, end, false);
    }
    visit(layers, area, 0, end, true);
}

template <typename Visit>
void DrawList::Plan(const IntRect& area, Visit& visit) const {
    const std::vector<const Layer*> reaching = Reaching(area);
    if (!hasBlur_) {
        int splits = 0;
        return Uncover(reaching, area, reaching.size(), splits, visit);
    }
    // A blur reads all that lies below it, so only a layer that hides the whole area may end the walk down.
    const Layer* cover = FindCover(reaching, area);
    const size_t first = cover ? static_cast<size_t>(std::ranges::find(reaching, cover) - reaching.begin()) : 0;
    visit(reaching, area, first, reaching.size(), !cover);
}

void DrawList::DrawOnScreen(raster::Bitmap& screen, const IntRect& area) const {
    const auto draw = [&](Layers layers, const IntRect& piece, size_t first, size_t end, bool onBlack) {
        if (onBlack) screen.Erase(piece, raster::kBlack);
        size_t next = first;
        if (const size_t tint = NextDrawn(layers, piece, first + 1, end);
            !onBlack && tint < end && DrawTinted(screen, *layers[first], *layers[tint], piece)) {
            next = tint + 1;
        }
        for (const Layer* layer : layers.subspan(next, end - next)) {
            if (layer->blursScreen) {
                BlurBehindView(screen);
            } else if (layer->context.clip.Intersects(piece)) {
                DrawLayer(screen, *layer, piece);
            }
        }
    };
    Plan(area, draw);
}

bool DrawList::DrawsOnScreen(const CView& view, const IntRect& area) const {
    bool draws = false;
    const auto find = [&](Layers layers, const IntRect& piece, size_t first, size_t end, bool) {
        for (const Layer* layer : layers.subspan(first, end - first)) {
            draws |= layer->view == &view && !layer->blursScreen && layer->context.clip.Intersects(piece);
        }
    };
    Plan(area, find);
    return draws;
}

// The first layer from the given one on that draws in the piece; end when none does.
size_t DrawList::NextDrawn(Layers layers, const IntRect& piece, size_t from, size_t end) {
    while (from < end && !layers[from]->blursScreen && !layers[from]->context.clip.Intersects(piece)) ++from;
    return from;
}

// A flat colour that lets an opaque picture show through, as the highlight of a focused row over its panel, is laid
// over the picture's pixels as they are copied. False, having drawn nothing, for any other pair of layers.
bool DrawList::DrawTinted(raster::Bitmap& screen, const Layer& picture, const Layer& tint, const IntRect& piece) {
    const bool opaquePicture = picture.bitmap && !picture.blursScreen && HiddenBy(picture).Contains(piece);
    const bool flatTint =
        !tint.bitmap && !tint.blursScreen && !tint.context.rotated && tint.context.clip.Contains(piece);
    if (!opaquePicture || !flatTint) return false;
    const raster::Pixel pixel = raster::Premultiply(FlatColorOf(tint));
    const raster::PixelRuns* runs = PlainRuns(picture);
    const int left = picture.rect.left;
    for (int y = piece.top; y < piece.bottom; ++y) {
        const raster::Pixel* from = picture.bitmap->Row(y - picture.rect.top);
        raster::Pixel* to = screen.Row(y);
        if (!runs) {
            raster::CopyTintedRow(to + piece.left, from + (piece.left - left), piece.Width(), pixel);
            continue;
        }
        // The piece lies where the picture is opaque, which its runs cover without a gap.
        for (const raster::PixelRuns::Run& run : runs->Row(y - picture.rect.top)) {
            const int start = std::max(run.start + left, piece.left);
            const int end = std::min(run.end + left, piece.right);
            if (start >= end) continue;
            if (run.flat) {
                raster::FillRow(to + start, end - start, raster::Over(pixel, from[start - left]));
            } else {
                raster::CopyTintedRow(to + start, from + (start - left), end - start, pixel);
            }
        }
    }
    return true;
}

void DrawList::DrawLayer(raster::Bitmap& screen, const Layer& layer, const IntRect& area) {
    const IntRect clipped = area.Intersection(layer.context.clip);
    if (const raster::PixelRuns* runs = PlainRuns(layer)) {
        return raster::DrawRuns(screen, clipped, *layer.bitmap, layer.rect.left, layer.rect.top, *runs,
                                layer.context.alpha);
    }
    // Most layers are small, and setting up a canvas for one costs more than copying its rows.
    if (IsPlain(layer)) {
        return raster::DrawRows(screen, clipped, *layer.bitmap, layer.rect.left, layer.rect.top, layer.context.alpha);
    }
    raster::Canvas canvas{screen};
    DrawLayer(canvas, layer, area);
}

// Read as the layer is drawn, so that a kept list shows a new colour of the same opacity.
raster::Color DrawList::ColorOf(const Layer& layer) {
    return layer.surface ? layer.surface->GetColor() : raster::kTransparent;
}

void DrawList::DrawLayer(raster::Canvas& canvas, const Layer& layer, const IntRect& area) {
    const Context& context = layer.context;
    canvas.ClipRect(area.Intersection(context.clip));
    if (context.rotated) canvas.Concat(context.matrix);

    const raster::Paint paint{.color = raster::WithAlpha(0, context.alpha), .colorMatrix = layer.colorMatrix};
    if (layer.bitmap) return canvas.DrawBitmap(*layer.bitmap, layer.rect.left, layer.rect.top, paint);

    canvas.DrawRect(layer.rect, {.color = FlatColorOf(layer), .antiAlias = true});
}

// What a layer without pixels covers its rectangle with.
raster::Color DrawList::FlatColorOf(const Layer& layer) {
    const raster::Color flat = ColorOf(layer);
    const raster::Color color = layer.colorMatrix ? raster::Transform(*layer.colorMatrix, flat) : flat;
    return raster::WithAlpha(color, raster::MultiplyBytes(raster::AlphaOf(color), layer.context.alpha));
}
