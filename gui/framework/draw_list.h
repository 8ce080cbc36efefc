// A subtree of views as a flat list of layers, so that whatever an opaque layer hides need not be drawn.
#pragma once

#include <span>
#include <vector>

#include "gui/raster/canvas.h"
#include "gui/raster/pixel_runs.h"

class COffscreenSurface;
class CView;

class DrawList {
public:
    // Lists the view with its subtree, as far as it shows inside the clip.
    void Build(CView& view, const raster::IntRect& clip, uint8_t inheritedAlpha);
    // Lists what a flattened view holds, without its own alpha and rotation.
    void BuildContents(CView& view);

    // A blur reads the whole screen, so a list that has one must be drawn whole.
    bool HasBlur() const { return hasBlur_; }
    // A flattened view's bitmap is made again while the list is built, so such a list cannot be kept.
    bool HasFlattened() const { return hasFlattened_; }

    // Takes in what the view's surface shows now. False when the list has no place for it and must be built again.
    bool Refresh(const CView& view);

    // Draws one area of the screen. (dx, dy) is the screen position of the canvas.
    void Draw(raster::Canvas& canvas, const raster::IntRect& area, int dx, int dy) const;
    // The same into the screen's own bitmap, where what no layer covers is black and blurs take effect. Where a layer
    // is opaque, those below it are left out.
    void DrawOnScreen(raster::Bitmap& screen, const raster::IntRect& area) const;
    // Whether drawing the area on the screen would draw any of the view's own pixels.
    bool DrawsOnScreen(const CView& view, const raster::IntRect& area) const;

private:
    // What a view takes over from its ancestors.
    struct Context {
        raster::IntRect clip;
        uint8_t alpha = raster::kOpaque;
        bool rotated = false;
        raster::Matrix matrix = {};
    };

    struct Layer {
        const CView* view = nullptr;
        Context context;                         // Its clip is narrowed to the layer's ink.
        raster::IntRect rect = {};               // On the screen, before rotation.
        const raster::Bitmap* bitmap = nullptr;  // Without one the layer is the surface's flat colour.
        const COffscreenSurface* surface = nullptr;
        raster::IntRect reach = {};  // The clip that the layer's ancestors give it.
        raster::IntRect ink = {};    // Of the bitmap: it is transparent outside.
        bool measurable = true;      // The bitmap's pixels change only through it.
        bool lasting = false;        // And not while it is shown, so that measuring them once pays back.
        const raster::ColorMatrix* colorMatrix = nullptr;
        bool opaque = false;
        bool blursScreen = false;
    };

    // Layers by their place in the list, from the bottom up.
    using Layers = std::span<const Layer* const>;

    void Reset(const raster::IntRect& clip);
    void AddView(CView& view, Context context);
    void AddContents(CView& view, const Context& context);
    void AddLayer(Layer layer);
    static bool Shape(Layer& layer);
    std::vector<const Layer*> Reaching(const raster::IntRect& area) const;
    static const Layer* FindCover(Layers layers, const raster::IntRect& area);
    template <typename Visit>
    void Plan(const raster::IntRect& area, Visit& visit) const;
    template <typename Visit>
    static void Uncover(Layers layers, const raster::IntRect& area, size_t end, int& splits, Visit& visit);
    static raster::IntRect HiddenBy(const Layer& layer);
    static bool IsPlain(const Layer& layer);
    static const raster::PixelRuns* PlainRuns(const Layer& layer);
    static raster::Color ColorOf(const Layer& layer);
    static raster::Color FlatColorOf(const Layer& layer);
    static size_t NextDrawn(Layers layers, const raster::IntRect& piece, size_t from, size_t end);
    static bool DrawTinted(raster::Bitmap& screen, const Layer& picture, const Layer& tint,
                           const raster::IntRect& piece);
    static void DrawLayer(raster::Canvas& canvas, const Layer& layer, const raster::IntRect& area);
    static void DrawLayer(raster::Bitmap& screen, const Layer& layer, const raster::IntRect& area);

    std::vector<Layer> layers_;
    raster::IntRect clip_;
    bool hasBlur_ = false;
    bool hasFlattened_ = false;
};
