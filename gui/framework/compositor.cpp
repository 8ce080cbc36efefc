#include "gui/framework/compositor.h"

#include <algorithm>

#include "gui/framework/display.h"

using raster::IntRect;

namespace {

constexpr int kBlurRadius = 10;
constexpr int kBlurWindow = 2 * kBlurRadius + 1;

// Blurs count pixels that lie stride apart. The first and last go on beyond the ends.
void BlurLine(raster::Pixel* pixels, ptrdiff_t stride, int count, std::vector<uint64_t>& line) {
    line.resize(static_cast<size_t>(count) + kBlurWindow);
    for (int i = 0; i < count + kBlurWindow; ++i) {
        line[static_cast<size_t>(i)] = raster::Spread(pixels[std::clamp(i - kBlurRadius, 0, count - 1) * stride]);
    }

    // Each channel's running sum has 16 bits to itself: blue, red and green, from the lowest up.
    const uint64_t* const spread = line.data();
    uint64_t sums = 0;
    for (int i = 0; i < kBlurWindow; ++i) sums += spread[i];
    const auto mean = [&sums](int lane) { return static_cast<uint32_t>(sums >> 16 * lane & 0xFFFF) / kBlurWindow; };
    for (int i = 0; i < count; ++i) {
        pixels[i * stride] = raster::Argb(raster::kOpaque, mean(1), mean(2), mean(0));
        sums += spread[i + kBlurWindow] - spread[i];
    }
}

}  // namespace

void BlurBehindView(raster::Bitmap& bitmap) {
    std::vector<uint64_t> line;
    for (int y = 0; y < bitmap.Height(); ++y) BlurLine(bitmap.Row(y), 1, bitmap.Width(), line);
    for (int x = 0; x < bitmap.Width(); ++x) BlurLine(bitmap.Row(0) + x, bitmap.Width(), bitmap.Height(), line);
}

CCompositor& GetCompositor() {
    static CCompositor& compositor = *new CCompositor;
    return compositor;
}

CCompositor::CCompositor() {
    GetEventLoop().RegisterPhaseCallback(*this, Phase::Layout, 0);
    GetEventLoop().RegisterPhaseCallback(*this, Phase::Paint, 1);
}

void CCompositor::SetRootView(CView* view) {
    rootView_ = view;
    screenRect_ = view ? view->GetScreenRect() : IntRect{};
    // The first paint composes the whole screen, which writes every pixel.
    screenBitmap_.AllocateUncleared(screenRect_.Width(), screenRect_.Height());
    dirtyCount_ = 0;
    ForgetDrawList();
    InvalidateScreen();
    if (!view) return;
    view->renderWalkWhole_ = true;  // What lies off the screen depends on the root's size.
    InvalidateLayout(*view);
}

void CCompositor::InvalidateLayout(CView& view) {
    view.InvalidateContent();
    GetEventLoop().RequestPhase(Phase::Layout);
}

void CCompositor::InvalidateArea(CView& view, IntRect area) {
    // While a page is being built the whole screen is to be composed anyway, and only a flattened ancestor would have
    // to hear of the change.
    if (dirtyCount_ == 1 && dirtyRects_[0] == screenRect_ && !CView::AnyFlattened()) return;
    area = view.WithShadowAndRotation(area);
    if (!view.visible_ || area.IsEmpty()) return;
    if (const std::optional<Reach> reach = ReachOf(view)) AddReachedArea(*reach, area);
}

std::optional<CCompositor::Reach> CCompositor::ReachOf(CView& view) {
    Reach reach{screenRect_, view.blurBehind_};
    const CView* top = &view;
    for (CView* ancestor = view.parent_; ancestor; ancestor = ancestor->parent_) {
        ancestor->InvalidateFlattened();
        if (!ancestor->visible_) return std::nullopt;
        if (ancestor->clipChildren_) reach.clip = reach.clip.Intersection(ancestor->GetScreenRect());
        reach.wholeScreen |= ancestor->rotation_ != 0;
        top = ancestor;
    }
    if (top != rootView_) return std::nullopt;
    return reach;
}

void CCompositor::AddReachedArea(const Reach& reach, IntRect area) {
    AddDirtyRect(reach.wholeScreen ? screenRect_ : area.Intersection(reach.clip));
}

void CCompositor::AddDirtyRect(IntRect rect) {
    rect = rect.Intersection(screenRect_);
    if (rect.IsEmpty()) return;
    GetEventLoop().RequestPhase(Phase::Paint);

    // A rectangle that has grown may reach ones already passed, so the search starts over after each merge.
    for (size_t i = 0; i < dirtyCount_;) {
        if (dirtyRects_[i].Contains(rect)) return;
        if (dirtyRects_[i].Intersects(rect)) {
            rect = rect.Union(dirtyRects_[i]);
            dirtyRects_[i] = dirtyRects_[--dirtyCount_];
            i = 0;
        } else {
            ++i;
        }
    }
    if (dirtyCount_ == kMaxDirtyRects) {
        dirtyCount_ = 0;
        rect = screenRect_;
    }
    dirtyRects_[dirtyCount_++] = rect;
}

void CCompositor::OnPhase(Phase phase, uint32_t) {
    if (!rootView_) return;
    if (phase == Phase::Layout) {
        const COffscreenSurface::PixelReuse reuse;
        rootView_->Render();
    }
    if (phase == Phase::Paint) Paint();
}

void CCompositor::Paint() {
    if (dirtyCount_ == 0) return;
    if (!drawListValid_ || drawList_.HasFlattened()) drawList_.Build(*rootView_, screenRect_, raster::kOpaque);
    drawListValid_ = true;
    if (drawList_.HasBlur() || screenBlurred_) {
        dirtyRects_[0] = screenRect_;
        dirtyCount_ = 1;
    }
    screenBlurred_ = drawList_.HasBlur();

    for (const IntRect& rect : GetDirtyRects()) drawList_.DrawOnScreen(screenBitmap_, rect);
    if (!suppressBlit_) GetDisplay().BlitRects(GetDirtyRects(), screenBitmap_);
    dirtyCount_ = 0;
}
