// A subtree of views as a flat list of layers, so that whatever an opaque layer hides need not be drawn.
#pragma once

#include <vector>

#include "gui/raster/canvas.h"

class CView;

class DrawList {
public:
    // Lists the view with its subtree, as far as it shows inside the clip.
    void Build(CView& view, const raster::IntRect& clip, uint8_t inheritedAlpha);
    // Lists what a flattened view holds, without its own alpha and rotation.
    void BuildContents(CView& view);

    // A blur reads the whole screen, so a list that has one must be drawn whole.
    bool HasBlur() const { return hasBlur_; }

    // Draws one area of the screen. (dx, dy) is the screen position of the canvas.
    void Draw(raster::Canvas& canvas, const raster::IntRect& area, int dx, int dy) const;
    // The same into the screen's own bitmap, where what no layer covers is black and blurs take effect.
    void DrawOnScreen(raster::Bitmap& screen, const raster::IntRect& area) const;

private:
    // What a view takes over from its ancestors.
    struct Context {
        raster::IntRect clip;
        uint8_t alpha = raster::kOpaque;
        bool rotated = false;
        raster::Matrix matrix = {};
    };

    struct Layer {
        Context context;                         // Its clip is narrowed to the layer's ink.
        raster::IntRect rect = {};               // On the screen, before rotation.
        const raster::Bitmap* bitmap = nullptr;  // Without one the layer is a flat colour.
        raster::Color color = raster::kTransparent;
        const raster::ColorMatrix* colorMatrix = nullptr;
        bool opaque = false;
        bool blursScreen = false;
    };

    void Reset(const raster::IntRect& clip);
    void AddView(CView& view, Context context);
    void AddContents(CView& view, const Context& context);
    void AddLayer(Layer layer, const raster::IntRect& ink);
    const Layer* FindCover(const raster::IntRect& area) const;
    static void DrawLayer(raster::Canvas& canvas, const Layer& layer, const raster::IntRect& area);

    std::vector<Layer> layers_;
    raster::IntRect clip_;
    bool hasBlur_ = false;
};
