// The node of the retained scene: a rectangle with a look, children and perhaps a component that controls it.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "gui/framework/events.h"
#include "gui/framework/ref.h"
#include "gui/framework/surface.h"
#include "uefi/types.h"

class CComponent;
class CLayout;
class CUpdateNode;
class DrawList;

// Where a view places itself in its parent, or text itself in a label.
enum class Align : uint8_t { Start, Center, End, None };

// Makes a view or a component under a parent view, which owns it from then on.
template <typename T, typename... Args>
T* Create(CView* parent, Args&&... args) {
    return new T(parent, std::forward<Args>(args)...);
}

class CView : public RefCounted {
public:
    // With a parent, the parent holds the only reference; without one, the caller does.
    explicit CView(CView* parent);

    // Takes the view out of its parent. That frees it, with its subtree and their components, unless a Ref holds it.
    void Destroy();
    Lifeline& GetLifeline() { return *lifeline_; }

    // The tree. Later children are drawn over earlier ones.
    CView* GetParent() const { return parent_; }
    CView* GetFirstChild() const { return firstChild_; }
    CView* GetLastChild() const { return lastChild_; }
    CView* GetNextSibling() const { return nextSibling_; }
    CView* GetPrevSibling() const { return prevSibling_; }
    // For range-based loops that leave the list as it is.
    struct ChildRange;
    ChildRange Children() const;
    // True for this view and its descendants.
    bool Holds(const CView* view) const;
    CView* AppendChild(CView* child);
    void NotifyChildAdded(CView* child);
    void RemoveChild(CView* child);
    void RemoveAllChildren();
    void MoveChildToEnd(CView* child);
    void MoveChildToStart(CView* child);
    // Puts the child before that sibling, or last without one, in the stacking and in the layout's order, where the
    // sibling should have an entry.
    void MoveChildBefore(CView* child, CView* sibling);
    // The listed children take the places that they hold between them, in the order given. Others stay put.
    void ReorderChildren(std::span<CView* const> order);
    void BringToFront();
    void SendToBack();
    CView* FindById(uint64_t id);
    uint64_t GetId() const { return id_; }
    void SetId(uint64_t id) { id_ = id; }

    CComponent* GetComponent() const { return component_; }
    CLayout* GetLayout() const { return layout_.Get(); }
    // Keeps the layout and arranges the children with it.
    void SetLayout(const Ref<CLayout>& layout);
    template <typename Layout, typename... Args>
    Layout* CreateLayout(Args&&... args) {
        const auto layout = MakeRef<Layout>(std::forward<Args>(args)...);
        SetLayout(layout);
        return layout.Get();
    }
    // The layout arranges the children before the next pass draws, and then the listeners hear of it.
    void NotifyLayoutChanged();
    // Size changes, new children and hidden ones only ask for an arrangement; this runs those that wait in the
    // subtree, the deepest views first, so that each container is arranged once however many children changed.
    void SettleLayout();

    // Geometry. The setters invalidate and notify even when the value stays the same.
    int GetX() const { return x_; }
    int GetY() const { return y_; }
    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }
    void SetX(int x);
    void SetY(int y);
    void SetWidth(int width);
    void SetHeight(int height);
    void SetPosition(int x, int y);
    void SetSize(int width, int height);
    int GetScreenX() const { return screenX_; }
    int GetScreenY() const { return screenY_; }
    raster::IntRect GetScreenRect() const { return raster::IntRect::At(screenX_, screenY_, width_, height_); }
    int RelativeX(const CView& other) const { return other.screenX_ - screenX_; }
    int RelativeY(const CView& other) const { return other.screenY_ - screenY_; }
    bool ContainsPoint(int x, int y) const { return GetScreenRect().Contains(x, y); }
    bool IsOnScreen() const;
    // The deepest view at a point of the screen.
    CView* HitTest(int x, int y, bool requireHitTestable);
    CView* FindClipAncestor() const;
    void ClampIntoContainer();

    // x and y count from the position origin: the parent, or the child origin that the parent offered.
    CView* GetPositionOrigin() const { return positionOrigin_; }
    void SetPositionOrigin(CView* origin);
    CView* GetChildOrigin() const { return childOrigin_; }
    void SetChildOrigin(CView* origin) { childOrigin_ = origin; }
    bool GetIgnoreChildOrigin() const { return ignoreChildOrigin_; }
    void SetIgnoreChildOrigin(bool on) { ignoreChildOrigin_ = on; }

    // Alignment in the parent. A margin takes effect at the next realignment.
    Align GetHAlign() const { return hAlign_; }
    Align GetVAlign() const { return vAlign_; }
    void SetHAlign(Align align);
    void SetVAlign(Align align);
    int GetHMargin() const { return hMargin_; }
    int GetVMargin() const { return vMargin_; }
    void SetHMargin(int margin) { hMargin_ = margin; }
    void SetVMargin(int margin) { vMargin_ = margin; }
    void Realign();

    // Fitting the size to the children. AutoSizeAndNotify waits for SettleLayout, as arrangements do.
    void AutoSize();
    void AutoSizeAndNotify(bool notify);
    bool GetAutoSize() const { return autoSize_; }
    bool GetAutoWidth() const { return autoWidth_; }
    bool GetAutoHeight() const { return autoHeight_; }
    void SetAutoSize(bool on) { autoSize_ = on; }
    void SetAutoWidth(bool on) { autoWidth_ = on; }
    void SetAutoHeight(bool on) { autoHeight_ = on; }
    int GetPadStart() const { return padStart_; }
    int GetPadEnd() const { return padEnd_; }
    void SetPadStart(int pixels) { padStart_ = pixels; }
    void SetPadEnd(int pixels) { padEnd_ = pixels; }
    bool GetKeepInside() const { return keepInside_; }
    void SetKeepInside(bool on) { keepInside_ = on; }
    // The view moves without the parent's layout answering, and the linear layout passes it over.
    bool GetSuppressParentLayout() const { return suppressParentLayout_; }
    void SetSuppressParentLayout(bool on) { suppressParentLayout_ = on; }

    // The look.
    bool IsVisible() const { return visible_; }
    void SetVisible(bool visible);
    uint8_t GetAlpha() const { return alpha_; }
    void SetAlpha(uint8_t alpha);
    uint8_t GetEffectiveAlpha() const;
    raster::Color GetBackgroundColor() const { return backgroundColor_; }
    raster::Color GetForegroundColor() const { return foregroundColor_; }
    void SetBackgroundColor(raster::Color color);
    void SetForegroundColor(raster::Color color);
    bool GetClipChildren() const { return clipChildren_; }
    void SetClipChildren(bool on);
    int GetRotation() const { return rotation_; }
    int GetPivotX() const { return pivotX_; }
    int GetPivotY() const { return pivotY_; }
    void SetRotation(int degrees);
    void SetPivotX(int x);
    void SetPivotY(int y);
    raster::Matrix GetRotationMatrix() const;
    // An area of the screen, grown by what the view's shadow and rotation add to it.
    raster::IntRect WithShadowAndRotation(raster::IntRect area) const;
    float GetScale() const { return scale_; }
    void SetScale(float scale);
    bool GetFlatten() const { return flatten_; }
    void SetFlatten(bool on);
    // Whether any view that lives flattens its subtree.
    static bool AnyFlattened() { return flattenedViews_ > 0; }
    bool GetBlurBehind() const { return blurBehind_; }
    void SetBlurBehind(bool on);
    bool GetUseColorMatrix() const { return useColorMatrix_; }
    void SetUseColorMatrix(bool on);
    void SetColorMatrix(const raster::ColorMatrix& matrix);
    // With a shadow, the area that the view invalidates grows by the shadow's size.
    bool GetHasShadow() const { return hasShadow_; }
    int GetShadowSize() const { return shadowSize_; }
    void SetHasShadow(bool on);
    void SetShadowSize(int pixels);
    // Switches that the component reads when it paints a frame.
    bool GetDrawShadow() const { return drawShadow_; }
    bool GetDrawBorder() const { return drawBorder_; }
    bool GetDrawFill() const { return drawFill_; }
    void SetDrawShadow(bool on) { SetPaintSwitch(drawShadow_, on); }
    void SetDrawBorder(bool on) { SetPaintSwitch(drawBorder_, on); }
    void SetDrawFill(bool on) { SetPaintSwitch(drawFill_, on); }

    // The picture, stretched over the view while showImage is on. The image cache owns it.
    // Asking for it decodes a picture that is shown only later.
    const raster::Bitmap* GetImage() const;
    // The same picture, with or without its pixels.
    const raster::Bitmap* PeekImage() const { return image_; }
    int GetImageWidth() const { return GetImage() ? GetImage()->Width() : 0; }
    int GetImageHeight() const { return GetImage() ? GetImage()->Height() : 0; }
    void SetImageFromFile(const EFI_GUID& file, uint32_t imageId);
    void SetImageFromPath(std::string_view path);
    // The pixels have the view's present size.
    void SetImageFromPixels(std::span<const uint8_t> pixels, const EFI_GUID& key);
    bool GetShowImage() const { return showImage_; }
    void SetShowImage(bool on) { SetPaintSwitch(showImage_, on); }

    // Rendering. A view is painted only while drawsContent is on; the setters of the look switch it on.
    bool GetDrawsContent() const { return drawsContent_; }
    void SetDrawsContent(bool on);
    bool GetOpaqueCache() const { return opaqueCache_; }
    void SetOpaqueCache(bool on) { opaqueCache_ = on; }
    bool GetKeepCacheContents() const { return keepCacheContents_; }
    void SetKeepCacheContents(bool on) { keepCacheContents_ = on; }
    bool GetNeedsRender() const { return needsRender_; }
    // Has the view painted again in the next pass.
    void SetNeedsRender();
    void InvalidateContent();
    // Has the view's part of the screen composed again from what is already painted.
    void InvalidateRect();
    void InvalidateFlattened() { flattenedValid_ = false; }
    void Render();
    // Has each component of the subtree do ahead what its first painting can keep, so that showing the subtree later
    // only paints and composes.
    void PrepareSubtreeToPaint();
    // Draws the subtree inside the disjoint rectangles. (dx, dy) is the screen position of the canvas.
    void Composite(raster::Canvas& canvas, std::span<const raster::IntRect> rects, const raster::IntRect& clip, int dx,
                   int dy);
    // A page that the user comes back to often, such as a tab's, may keep its caches packed while it is hidden, so
    // that showing it again need not paint it. They are packed further once setup waits for input. Other views give
    // theirs up as soon as they are hidden.
    void SetPackWhenHidden(bool on) { packWhenHidden_ = on; }
    static void CompactHiddenCaches();
    const COffscreenSurface& GetContentCache() const { return cache_; }
    // For components that write pixels themselves. Null when the view has no size or memory is short.
    raster::Pixel* EnsureContentCache();
    void DropCaches();
    bool DropCacheIfOffscreen();

    // Focus and activation.
    bool GetFocusable() const { return focusable_; }
    void SetFocusable(bool on) { focusable_ = on; }
    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool on) { enabled_ = on; }
    bool GetHitTestable() const { return hitTestable_; }
    void SetHitTestable(bool on) { hitTestable_ = on; }
    bool GetForwardKeysToNext() const { return forwardKeysToNext_; }
    void SetForwardKeysToNext(bool on) { forwardKeysToNext_ = on; }
    // The child through which the focus last entered.
    CView* GetFocusLink() const { return focusLink_; }
    void SetFocusLink(CView* child) { focusLink_ = child; }
    // Search start, its following (or preceding) siblings and their subtrees, remembered children first.
    static CView* FindFirstFocusable(CView* start);
    static CView* FindLastFocusable(CView* start);
    bool GetCyclesActive() const { return cyclesActive_; }
    void SetCyclesActive(bool on) { cyclesActive_ = on; }
    bool GetActive() const { return active_; }
    void SetActive(bool on) { active_ = on; }
    CView* GetActiveChild() const { return activeChild_; }
    void SetActiveChild(CView* view) { activeChild_ = view; }
    // Makes the view at the end of the focus links the active one.
    void CycleActiveChild();

    // Events. The view holds itself alive while its component handles one.
    void DeliverEvent(ViewEvent event);
    // Delivers to the nearest ancestor that has a component.
    void PostEvent(ViewEvent event);
    void BroadcastEvent(ViewEvent event);
    bool OnKey(KeyActionCode action);
    void OnFocusGained();
    void OnFocusLost();
    void OnTimer(int timerId);
    // These five climb to the nearest view that has a component.
    void OnPress(const PointerEvent& event);
    void OnRelease(const PointerEvent& event);
    void OnReleaseOutside(const PointerEvent& event);
    void OnHover(const PointerEvent& event);
    void OnLeave(const PointerEvent& event);
    // These three end at a view without one.
    void OnClick(const PointerEvent& event);
    void OnThirdButton(const PointerEvent& event);
    void OnDrag(const PointerEvent& event);

    // Change listeners; see Watch in deferred_updates.h.
    void AddListener(const Ref<CUpdateNode>& listener, ChangeMask mask);
    void RemoveListener(const CUpdateNode* listener);
    void NotifyListeners(ChangeMask mask);

    // Kept for the view's owner. A label reads value as the style of its blur.
    struct UserData {
        int value = 0;
        float scalar = 0;
        bool flag = false;
        bool secondFlag = false;
    };
    const UserData& GetUserData() const { return userData_; }
    void SetUserData(const UserData& data);

protected:
    ~CView() override;

private:
    friend class CComponent;
    friend class CCompositor;
    friend class CLayout;
    friend class DrawList;

    struct Listener {
        Ref<CUpdateNode> node;
        ChangeMask mask;
    };
    using PointerHandler = void (CComponent::*)(const PointerEvent&);

    void Detach(CView* child);
    void Link(CView* child, CView* before);
    void Unlink(CView* child);
    void Restack(CView* child, CView* before);
    void SetParent(CView* parent);
    void Move(int& coordinate, int value, ChangeMask mask, void (CComponent::*onChanged)());
    void Resize(int& length, int value, ChangeMask mask, void (CComponent::*onChanged)());
    void UpdateScreenPosition();
    void RefitParent();
    // What SettleLayout still has to do for this view.
    enum LayoutWork : uint8_t { kArrangeWork = 1, kFitWork = 2, kNotifyWork = 4 };
    void RequestLayoutWork(uint8_t work);
    bool HasLayoutWork() const { return layoutWork_ != 0 || subtreeLayoutWork_; }
    void MarkAncestorsForLayout();
    void DoLayoutWork(uint8_t work);
    void SettleChildren();
    // False when nothing of the subtree can show: hidden, under a hidden ancestor or off the root. A change that keeps
    // the ancestors and the view's own visibility then needs no second call. While the whole screen is to be composed
    // and no view is flattened, it is true for any visible view, as a second call costs nothing then.
    bool InvalidateSubtree();
    template <typename T>
    void SetAndRecompose(T& field, T value);
    void SetPaintSwitch(bool& field, bool on);
    void SetImage(const raster::Bitmap& image);
    bool IsOffscreen() const;
    bool IsClippedAway() const;
    // Lets the next render walk look at every descendant, which a change of this view's clip may have brought into
    // sight.
    void RevisitClippedViews();
    // A flattened view holds its subtree in a bitmap of its own size, so it clips as well.
    bool ClipsChildren() const { return clipChildren_ || flatten_; }
    void RenderContent();
    // Shows again what the view looked like before it was hidden, or paints it when that cannot be had.
    void UnpackContent();
    // Drops the caches of the subtree, or packs what of them can be packed.
    void ReleaseCaches(bool pack);
    void CompactCaches();
    // The render walk goes down only the paths that lead to views it may have work for: to paint, or to drop a cache
    // that no longer shows.
    void MarkForRenderWalk();
    void WalkToRender(bool wholeSubtree);
    void ForgetRenderWalk();
    const raster::Bitmap& GetFlattenedBitmap();
    void SendToComponent(PointerHandler handler, const PointerEvent& event);
    void SendUpward(PointerHandler handler, const PointerEvent& event);
    static CView* FindFocusable(CView* start, CView* CView::*sibling, CView* CView::*child);

    Ref<Lifeline> lifeline_ = MakeRef<Lifeline>();
    CView* parent_ = nullptr;
    CView* firstChild_ = nullptr;
    CView* lastChild_ = nullptr;
    CView* nextSibling_ = nullptr;
    CView* prevSibling_ = nullptr;
    CComponent* component_ = nullptr;  // Owned.
    Ref<CLayout> layout_;
    std::vector<Listener> listeners_;
    Weak<CView> positionOrigin_;
    Weak<CView> childOrigin_;
    Weak<CView> focusLink_;
    Weak<CView> activeChild_;
    uint64_t id_ = 0;
    UserData userData_;

    int x_ = 0;
    int y_ = 0;
    int width_ = 0;
    int height_ = 0;
    int screenX_ = 0;
    int screenY_ = 0;
    int hMargin_ = 0;
    int vMargin_ = 0;
    int padStart_ = 0;
    int padEnd_ = 0;
    Align hAlign_ = Align::None;
    Align vAlign_ = Align::None;
    bool autoSize_ = false;
    bool autoWidth_ = false;
    bool autoHeight_ = false;
    bool keepInside_ = false;
    bool suppressParentLayout_ = false;
    bool ignoreChildOrigin_ = false;
    uint8_t layoutWork_ = 0;
    bool subtreeLayoutWork_ = false;  // Some descendant has layout work.

    COffscreenSurface cache_;
    raster::Bitmap flattenedBitmap_;
    const raster::Bitmap* image_ = nullptr;
    std::unique_ptr<raster::ColorMatrix> colorMatrix_;
    raster::Color backgroundColor_ = raster::kTransparent;
    raster::Color foregroundColor_ = raster::kTransparent;
    float scale_ = 1;
    int rotation_ = 0;
    int pivotX_ = 0;
    int pivotY_ = 0;
    int shadowSize_ = 0;
    uint8_t alpha_ = raster::kOpaque;
    bool visible_ = true;
    bool clipChildren_ = false;
    bool flatten_ = false;
    static inline size_t flattenedViews_ = 0;
    bool flattenedValid_ = false;
    bool blurBehind_ = false;
    bool useColorMatrix_ = false;
    bool hasShadow_ = false;
    bool drawShadow_ = false;
    bool drawBorder_ = true;
    bool drawFill_ = true;
    bool showImage_ = false;
    bool drawsContent_ = false;
    bool opaqueCache_ = false;
    bool keepCacheContents_ = false;
    bool needsRender_ = false;
    bool subtreeRendered_ = false;  // Spares hidden subtrees a walk for caches to drop in every pass.
    bool packWhenHidden_ = false;
    bool compactionDue_ = false;   // Hidden, it waits for CompactHiddenCaches.
    bool renderWalkDue_ = false;   // The view or a descendant has work for the next walk; so then has the parent.
    bool renderWalkWhole_ = true;  // The next walk visits the whole subtree, which has not been looked at since.

    bool focusable_ = false;
    bool enabled_ = false;
    bool hitTestable_ = false;
    bool forwardKeysToNext_ = false;
    bool cyclesActive_ = false;
    bool active_ = false;
};

struct CView::ChildRange {
    CView* view;

    ChildRange begin() const { return *this; }
    ChildRange end() const { return {nullptr}; }
    CView& operator*() const { return *view; }
    void operator++() { view = view->GetNextSibling(); }
    bool operator==(const ChildRange&) const = default;
};

inline CView::ChildRange CView::Children() const { return {firstChild_}; }

// Runs the arrangements that wait in the tree that holds the view, so that positions read next are current.
void SettleLayoutAround(const CView& view);
// The same for every tree: before a pass draws, and before input is dispatched.
void SettleAllLayouts();

// The view whose widget last gained the focus. Containers put their own view here as the news climbs the tree.
extern Weak<CView> gLastFocusedView;
