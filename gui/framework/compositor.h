// Collects what changed, composes just those parts of the view tree and copies them to the screen.
#pragma once

#include <array>
#include <optional>
#include <span>

#include "gui/framework/draw_list.h"
#include "gui/framework/event_loop.h"
#include "gui/framework/view.h"

class CCompositor final : private PhaseCallback {
public:
    static constexpr size_t kMaxDirtyRects = 40;

    CCompositor();

    // Makes a screen bitmap of the root view's size. Null lets go of it.
    void SetRootView(CView* view);
    CView* GetRootView() const { return rootView_; }
    const raster::IntRect& GetScreenRect() const { return screenRect_; }
    // What the screen shows, as of the last paint phase.
    const raster::Bitmap& GetScreenBitmap() const { return screenBitmap_; }

    CView* GetCursorView() const { return cursorView_; }
    CView* GetTooltipView() const { return tooltipView_; }
    // It gets the keys while nothing has the focus.
    CView* GetKeyFallbackView() const { return keyFallbackView_; }
    void SetCursorView(CView* view) { cursorView_ = view; }
    void SetTooltipView(CView* view) { tooltipView_ = view; }
    void SetKeyFallbackView(CView* view) { keyFallbackView_ = view; }
    void SetSuppressBlit(bool suppress) { suppressBlit_ = suppress; }

    // Has the view's content painted again.
    void InvalidateLayout(CView& view);
    // These have a part of the screen composed again: the view's, some of the view's, or all of it.
    void InvalidateViewRect(CView& view) { InvalidateArea(view, view.GetScreenRect()); }
    void InvalidateArea(CView& view, raster::IntRect area);
    // How much of the screen a change of the view can reach through its ancestors.
    struct Reach {
        raster::IntRect clip;  // What its clipping ancestors leave of the screen.
        bool wholeScreen;      // Under a turned ancestor, or blurring what lies behind it.
    };
    // Marks the flattened ancestors stale either way. Nothing when an ancestor is hidden or the view is not on the
    // root.
    std::optional<Reach> ReachOf(CView& view);
    // Adds the view's area, which the caller has taken from the same reach.
    void AddReachedArea(const Reach& reach, raster::IntRect area);
    void InvalidateScreen() { AddDirtyRect(screenRect_); }
    // They never overlap.
    std::span<const raster::IntRect> GetDirtyRects() const { return {dirtyRects_.data(), dirtyCount_}; }

    // The layers of the screen are listed again at the next paint: views tell this when they are added, removed,
    // moved, resized or restacked, shown or hidden, or lose their surfaces. A surface painted again is taken in where
    // the list has a place for it.
    void ForgetDrawList() { drawListValid_ = false; }
    // The view's surface has been painted again.
    void RefreshLayerOf(const CView& view) { drawListValid_ = drawListValid_ && drawList_.Refresh(view); }
    // As of the last paint.
    const DrawList& GetDrawList() const { return drawList_; }

private:
    void OnPhase(Phase phase, uint32_t argument) override;
    void AddDirtyRect(raster::IntRect rect);
    void Paint();

    Weak<CView> rootView_;
    Weak<CView> cursorView_;
    Weak<CView> tooltipView_;
    Weak<CView> keyFallbackView_;
    raster::Bitmap screenBitmap_;
    raster::IntRect screenRect_;
    std::array<raster::IntRect, kMaxDirtyRects> dirtyRects_;
    size_t dirtyCount_ = 0;
    DrawList drawList_;
    bool drawListValid_ = false;
    bool screenBlurred_ = false;
    bool suppressBlit_ = false;
};

CCompositor& GetCompositor();

// Blurs the bitmap in place with a box 21 pixels wide, and leaves it opaque.
void BlurBehindView(raster::Bitmap& bitmap);
