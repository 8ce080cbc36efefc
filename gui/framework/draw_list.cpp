#include "gui/framework/draw_list.h"

#include "gui/framework/compositor.h"

using raster::IntRect;

void DrawList::Reset(const IntRect& clip) {
    layers_.clear();
    clip_ = clip;
    hasBlur_ = false;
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
        layers_.push_back({.context = context, .blursScreen = true});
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
    const raster::Bitmap& flattened = view.GetFlattenedBitmap();
    AddLayer({.context = context, .rect = rect, .bitmap = &flattened}, flattened.Bounds());
}

void DrawList::AddContents(CView& view, const Context& context) {
    static constexpr raster::ColorMatrix kZeroMatrix = {};
    const COffscreenSurface& cache = view.cache_;
    if (!cache.InkBounds().IsEmpty()) {
        const raster::ColorMatrix* matrix = view.colorMatrix_ ? view.colorMatrix_.get() : &kZeroMatrix;
        AddLayer({.context = context,
                  .rect = view.GetScreenRect(),
                  .bitmap = cache.GetBitmap(),
                  .color = cache.GetColor(),
                  .colorMatrix = view.useColorMatrix_ ? matrix : nullptr},
                 cache.InkBounds());
    }
    for (CView& child : view.Children()) AddView(child, context);
}

void DrawList::AddLayer(Layer layer, const IntRect& ink) {
    Context& context = layer.context;
    IntRect covered = layer.bitmap ? ink.Intersection(layer.bitmap->Bounds()) : ink;
    if (covered.IsEmpty()) return;
    covered = covered.Offset(layer.rect.left, layer.rect.top);
    if (context.rotated) covered = context.matrix.Map(raster::Rect{covered}).RoundedOut().Grown(1);
    context.clip = context.clip.Intersection(covered);
    if (context.clip.IsEmpty()) return;

    const bool solid = layer.bitmap ? layer.bitmap->IsOpaque() : raster::AlphaOf(layer.color) == raster::kOpaque;
    layer.opaque = solid && context.alpha == raster::kOpaque && !context.rotated && !layer.colorMatrix;
    layers_.push_back(layer);
}

// The topmost layer that hides the whole area.
const DrawList::Layer* DrawList::FindCover(const IntRect& area) const {
    for (auto layer = layers_.rbegin(); layer != layers_.rend(); ++layer) {
        if (layer->opaque && layer->context.clip.Contains(area)) return &*layer;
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

void DrawList::DrawOnScreen(raster::Bitmap& screen, const IntRect& area) const {
    const Layer* cover = FindCover(area);
    if (!cover) screen.Erase(area, raster::kBlack);
    for (const Layer& layer : std::span{cover ? cover : layers_.data(), layers_.data() + layers_.size()}) {
        if (layer.blursScreen) {
            BlurBehindView(screen);
        } else if (layer.context.clip.Intersects(area)) {
            raster::Canvas canvas{screen};
            DrawLayer(canvas, layer, area);
        }
    }
}

void DrawList::DrawLayer(raster::Canvas& canvas, const Layer& layer, const IntRect& area) {
    const Context& context = layer.context;
    canvas.ClipRect(area.Intersection(context.clip));
    if (context.rotated) canvas.Concat(context.matrix);

    const raster::Paint paint{.color = raster::WithAlpha(0, context.alpha), .colorMatrix = layer.colorMatrix};
    if (layer.bitmap) return canvas.DrawBitmap(*layer.bitmap, layer.rect.left, layer.rect.top, paint);

    const raster::Color color = layer.colorMatrix ? raster::Transform(*layer.colorMatrix, layer.color) : layer.color;
    const uint32_t alpha = raster::MultiplyBytes(raster::AlphaOf(color), context.alpha);
    canvas.DrawRect(layer.rect, {.color = raster::WithAlpha(color, alpha), .antiAlias = true});
}
