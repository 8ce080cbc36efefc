// The look of a view, and how it turns into pixels.
#include "gui/framework/component.h"
#include "gui/framework/compositor.h"
#include "gui/framework/image_cache.h"
#include "gui/framework/layout.h"

namespace {

// The hidden views whose packed caches wait to be packed further.
std::vector<Weak<CView>> gViewsToCompact;

// Where the view and its visible descendants can draw, before the view's own rotation.
raster::IntRect SubtreeBounds(const CView& view) {
    raster::IntRect bounds = view.GetScreenRect();
    if (view.GetClipChildren()) return bounds;
    for (const CView& child : view.Children()) {
        if (child.IsVisible()) bounds = bounds.Union(child.WithShadowAndRotation(SubtreeBounds(child)));
    }
    return bounds;
}

}  // namespace

raster::Matrix CView::GetRotationMatrix() const {
    const raster::Point pivot{static_cast<float>(screenX_ + pivotX_), static_cast<float>(screenY_ + pivotY_)};
    return raster::Matrix::Rotation(static_cast<float>(rotation_), pivot);
}

raster::IntRect CView::WithShadowAndRotation(raster::IntRect area) const {
    if (hasShadow_ && shadowSize_ > 0) area = area.Grown(shadowSize_);
    if (rotation_ == 0 || area.IsEmpty()) return area;
    return area.Union(GetRotationMatrix().Map(raster::Rect{area}).RoundedOut().Grown(1));
}

void CView::InvalidateRect() { GetCompositor().InvalidateViewRect(*this); }

bool CView::InvalidateSubtree() {
    if (!visible_) return false;
    CCompositor& compositor = GetCompositor();
    compositor.ForgetDrawList();
    // While a page is being built the whole screen is dirty anyway, and measuring subtrees would be wasted. Then only
    // a flattened ancestor has to hear of the change; without one, nothing is added, wherever the view lies.
    const auto dirty = compositor.GetDirtyRects();
    const bool allDirty = !dirty.empty() && dirty.front() == compositor.GetScreenRect();
    if (allDirty && !AnyFlattened()) return true;
    // Under a hidden page nothing is measured: a page that is filled before it is shown changes many views.
    const std::optional<CCompositor::Reach> reach = compositor.ReachOf(*this);
    if (!reach) return false;
    const raster::IntRect area = WithShadowAndRotation(allDirty ? GetScreenRect() : SubtreeBounds(*this));
    if (!area.IsEmpty()) compositor.AddReachedArea(*reach, area);
    return true;
}

void CView::SetNeedsRender() { GetCompositor().InvalidateLayout(*this); }

void CView::InvalidateContent() {
    NotifyListeners(kContentInvalidated);
    needsRender_ = true;
    MarkForRenderWalk();
}

void CView::SetDrawsContent(bool on) {
    drawsContent_ = on;
    if (on && needsRender_) MarkForRenderWalk();
}

template <typename T>
void CView::SetAndRecompose(T& field, T value) {
    if (field == value) return;
    InvalidateSubtree();
    field = value;
    InvalidateSubtree();
}

void CView::SetAlpha(uint8_t alpha) { SetAndRecompose(alpha_, alpha); }
void CView::SetRotation(int degrees) {
    if (degrees == rotation_) return;
    SetAndRecompose(rotation_, degrees);
    RevisitClippedViews();
}
void CView::SetPivotX(int x) { SetAndRecompose(pivotX_, x); }
void CView::SetPivotY(int y) { SetAndRecompose(pivotY_, y); }
void CView::SetHasShadow(bool on) { SetAndRecompose(hasShadow_, on); }
void CView::SetShadowSize(int pixels) { SetAndRecompose(shadowSize_, pixels); }
void CView::SetBlurBehind(bool on) { SetAndRecompose(blurBehind_, on); }

void CView::SetFlatten(bool on) {
    if (on != flatten_) on ? ++flattenedViews_ : --flattenedViews_;
    SetAndRecompose(flatten_, on);
    flattenedValid_ = false;
    // Off the screen, a flattened view keeps no caches for its children, and its own clip no longer hides them from
    // the ancestors' clips, so they may have to be painted again.
    RevisitClippedViews();
    MarkForRenderWalk();
    GetEventLoop().RequestPhase(Phase::Layout);
}

void CView::SetClipChildren(bool on) {
    const bool changed = on != clipChildren_;
    SetAndRecompose(clipChildren_, on);
    SetNeedsRender();
    if (changed) RevisitClippedViews();
}

void CView::SetVisible(bool visible) {
    SetAndRecompose(visible_, visible);
    SetNeedsRender();
    if (layout_) RequestLayoutWork(kArrangeWork);
    if (parent_) parent_->NotifyLayoutChanged();
}

uint8_t CView::GetEffectiveAlpha() const {
    int alpha = alpha_;
    for (const CView* view = parent_; view; view = view->parent_) alpha = alpha * view->alpha_ / raster::kOpaque;
    return static_cast<uint8_t>(alpha);
}

void CView::SetBackgroundColor(raster::Color color) {
    backgroundColor_ = color;
    drawsContent_ = true;
    SetNeedsRender();
}

void CView::SetForegroundColor(raster::Color color) {
    foregroundColor_ = color;
    drawsContent_ = true;
    SetNeedsRender();
}

void CView::SetPaintSwitch(bool& field, bool on) {
    field = on;
    drawsContent_ |= on;
    SetNeedsRender();
}

void CView::SetScale(float scale) {
    scale_ = scale;
    SetNeedsRender();
}

void CView::SetUseColorMatrix(bool on) {
    useColorMatrix_ = on;
    GetCompositor().ForgetDrawList();
}

void CView::SetColorMatrix(const raster::ColorMatrix& matrix) {
    colorMatrix_ = std::make_unique<raster::ColorMatrix>(matrix);
    GetCompositor().ForgetDrawList();
}

void CView::SetUserData(const UserData& data) {
    userData_ = data;
    SetNeedsRender();
}

void CView::SetImage(const raster::Bitmap& image) {
    image_ = &image;
    SetNeedsRender();
}

const raster::Bitmap* CView::GetImage() const { return image_ ? &GetImageCache().Restore(*image_) : nullptr; }

void CView::SetImageFromFile(const EFI_GUID& file, uint32_t imageId) {
    SetImage(GetImageCache().LoadImageWhenShown(file, imageId));
}

void CView::SetImageFromPath(std::string_view path) { SetImage(GetImageCache().LoadImageByPath(path)); }

void CView::SetImageFromPixels(std::span<const uint8_t> pixels, const EFI_GUID& key) {
    SetImage(GetImageCache().LoadImageScaled(pixels, width_, height_, key));
    // The key's bitmap stays the same object, so the surface cannot tell that its pixels are new.
    cache_.Drop();
    GetCompositor().ForgetDrawList();
    InvalidateRect();
}

// A rotated view, or one under a rotated ancestor, may be drawn on the screen although its rectangle lies off it, as a
// needle turned about a pivot outside itself. Such a view keeps its cache while it is shown.
bool CView::IsOffscreen() const {
    if (!visible_) return true;
    const CView* root = GetCompositor().GetRootView();
    if (!root) return false;
    const bool outside = (screenX_ < 0 && screenX_ + width_ < 0) || (screenY_ < 0 && screenY_ + height_ < 0) ||
                         screenX_ > root->width_ || screenY_ > root->height_;
    if (!outside) return false;
    for (const CView* view = this; view; view = view->parent_) {
        if (view->rotation_ != 0) return false;
    }
    return true;
}

// True when the ancestors that clip their children leave nothing of the view to show, as they do to the rows of a list
// that are scrolled out of its window. Such a view is painted when it comes into sight. Where the view or any ancestor
// is rotated or flattened, the screen rectangles do not say where it is drawn or what a clip keeps of it, and it is
// never clipped away: a rotated window clips to the rectangle around it, which reaches past its corners.
bool CView::IsClippedAway() const {
    raster::IntRect shown = GetScreenRect();
    if (shown.IsEmpty() || rotation_ != 0) return false;
    for (const CView* ancestor = parent_; ancestor; ancestor = ancestor->parent_) {
        if (ancestor->rotation_ != 0 || ancestor->flatten_) return false;
        if (ancestor->clipChildren_) shown = shown.Intersection(ancestor->GetScreenRect());
    }
    return shown.IsEmpty();
}

void CView::RevisitClippedViews() {
    if (!GetFirstChild()) return;
    renderWalkWhole_ = true;
    MarkForRenderWalk();
    GetEventLoop().RequestPhase(Phase::Layout);
}

// True when nothing of the subtree can show.
bool CView::DropCacheIfOffscreen() {
    if (!IsOffscreen()) return false;
    if (visible_ && !ClipsChildren()) {
        // Only the view's own pixels are off the screen: children that are not clipped may still show.
        if (cache_.IsRendered()) GetCompositor().ForgetDrawList();
        needsRender_ |= cache_.IsRendered() || cache_.IsPacked();
        cache_.Drop();
        return false;
    }
    if (!subtreeRendered_ && !cache_.IsRendered()) return true;
    const bool pack = !visible_ && packWhenHidden_;
    ReleaseCaches(pack);
    if (pack && !std::exchange(compactionDue_, true)) gViewsToCompact.emplace_back(this);
    return true;
}

void CView::CompactHiddenCaches() {
    for (const Weak<CView>& view : std::exchange(gViewsToCompact, {})) {
        if (!view) continue;
        view->compactionDue_ = false;
        // One that is shown again has unpacked what it shows.
        if (!view->visible_) view->CompactCaches();
    }
}

void CView::CompactCaches() {
    cache_.Compact();
    for (CView& child : Children()) child.CompactCaches();
}

void CView::DropCaches() { ReleaseCaches(false); }

void CView::ReleaseCaches(bool pack) {
    const bool shown = cache_.IsRendered() || cache_.IsPacked();
    if (cache_.IsRendered()) GetCompositor().ForgetDrawList();
    // A rendering that is to be painted again anyway is not worth keeping.
    const bool kept = pack && (cache_.IsPacked() || (!needsRender_ && cache_.IsRendered() && cache_.Pack()));
    if (!kept) {
        if (shown) {
            needsRender_ = true;
            MarkForRenderWalk();
        }
        cache_.Drop();
    }
    flattenedBitmap_.Free();
    flattenedValid_ = false;
    subtreeRendered_ = false;
    for (CView& child : Children()) child.ReleaseCaches(pack);
}

raster::Pixel* CView::EnsureContentCache() {
    drawsContent_ = true;
    GetCompositor().ForgetDrawList();
    MarkForRenderWalk();  // Its cache goes again while it is off the screen.
    return cache_.Expose(width_, height_);
}

void CView::Render() { WalkToRender(false); }

void CView::PrepareSubtreeToPaint() {
    if (component_) component_->PrepareToPaint();
    for (CView& child : Children()) child.PrepareSubtreeToPaint();
}

void CView::MarkForRenderWalk() {
    renderWalkDue_ = true;
    for (CView* view = parent_; view && !view->renderWalkDue_; view = view->parent_) view->renderWalkDue_ = true;
}

void CView::WalkToRender(bool wholeSubtree) {
    if (!renderWalkDue_ && !wholeSubtree) return;
    wholeSubtree |= renderWalkWhole_;
    renderWalkDue_ = false;
    renderWalkWhole_ = false;
    if (DropCacheIfOffscreen()) {
        // What changes below while nothing of it shows is looked at when it shows again. Dropping the caches marked
        // the view anew.
        renderWalkDue_ = false;
        renderWalkWhole_ = true;
        for (CView& child : Children()) child.ForgetRenderWalk();
        return;
    }
    subtreeRendered_ = true;
    const bool paints = needsRender_ && drawsContent_;
    if ((paints || cache_.IsPacked()) && !IsOffscreen() && !IsClippedAway()) paints ? RenderContent() : UnpackContent();
    for (CView& child : Children()) child.WalkToRender(wholeSubtree);
}

void CView::ForgetRenderWalk() {
    if (!std::exchange(renderWalkDue_, false)) return;
    for (CView& child : Children()) child.ForgetRenderWalk();
}

void CView::RenderContent() {
    const raster::Bitmap* image = showImage_ ? image_ : nullptr;
    if (!image && scale_ == 1 && component_) image = component_->SharedPicture();
    raster::Canvas canvas = cache_.Begin({width_, height_, backgroundColor_, image, scale_}, keepCacheContents_);
    if (component_) component_->OnPaint(canvas);
    const raster::IntRect changed = cache_.End(canvas, opaqueCache_);
    GetCompositor().RefreshLayerOf(*this);
    needsRender_ = false;
    if (changed.IsEmpty()) return;
    flattenedValid_ = false;
    GetCompositor().InvalidateArea(*this, changed.Offset(screenX_, screenY_));
}

void CView::Composite(raster::Canvas& canvas, std::span<const raster::IntRect> rects, const raster::IntRect& clip,
                      int dx, int dy) {
    DrawList list;
    list.Build(*this, clip, parent_ ? parent_->GetEffectiveAlpha() : raster::kOpaque);
    for (const raster::IntRect& rect : rects) list.Draw(canvas, rect, dx, dy);
}

void CView::UnpackContent() {
    // A turned view is sampled around the pixels that it shows; a flattened ancestor is drawn from a canvas.
    bool sampled = false;
    for (const CView* view = this; view; view = view->parent_) sampled |= view->rotation_ != 0 || view->flatten_;
    if (!cache_.Unpack(sampled)) return RenderContent();
    GetCompositor().RefreshLayerOf(*this);
    GetCompositor().InvalidateArea(*this, cache_.InkBounds().Offset(screenX_, screenY_));
}

const raster::Bitmap& CView::GetFlattenedBitmap() {
    if (flattenedValid_) return flattenedBitmap_;
    flattenedValid_ = true;
    flattenedBitmap_.Allocate(width_, height_);
    raster::Canvas canvas{flattenedBitmap_};
    DrawList list;
    list.BuildContents(*this);
    list.Draw(canvas, GetScreenRect(), screenX_, screenY_);
    flattenedBitmap_.DetectOpacity();
    return flattenedBitmap_;
}
