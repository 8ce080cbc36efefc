// The controller of a view: it paints the view and receives its events. Every widget is one.
#pragma once

#include "gui/framework/view.h"

// Tells widget classes apart. Only the address matters.
using WidgetClassTag = const void*;

// A component belongs to its view and is destroyed with it, after the view's children: a destructor must not touch
// those. A Ref to a component holds the view, so after a handler has closed the page, the component, its view and its
// children are all still there, only detached.
class CComponent {
public:
    // Makes the view under the parent and tells the parent's layout. Use Create<T>(parent).
    explicit CComponent(CView* parent);
    CComponent(const CComponent&) = delete;
    CComponent& operator=(const CComponent&) = delete;

    CView* GetView() const { return view_; }
    void AddRef() { view_->AddRef(); }
    void Release() { view_->Release(); }
    Lifeline& GetLifeline() { return view_->GetLifeline(); }

    // Draws over the view's background colour and picture, in the view's own coordinates.
    virtual void OnPaint(raster::Canvas&) {}
    // Does ahead, while the view waits hidden, the part of its first painting that later paintings reuse.
    virtual void PrepareToPaint() {}
    // A picture of the view's size to show under the painting, for a view without a picture of its own. Many
    // components look alike, and sharing one picture costs neither painting nor pixels of their own. Asked for at each
    // rendering, before OnPaint; it must stay alive until the next.
    virtual const raster::Bitmap* SharedPicture() { return nullptr; }

    // By default these go on to the parent view.
    virtual void OnPress(const PointerEvent& event);
    virtual void OnRelease(const PointerEvent& event);
    virtual void OnReleaseOutside(const PointerEvent& event);
    virtual void OnClick(const PointerEvent& event);
    virtual void OnThirdButton(const PointerEvent& event);
    virtual void OnHover(const PointerEvent& event);
    virtual void OnLeave(const PointerEvent& event);
    virtual void OnDrag(const PointerEvent&) {}

    // True when the key was handled.
    virtual bool OnKey(KeyActionCode) { return false; }
    virtual void OnFocusGained() {}
    virtual void OnFocusLost() {}
    virtual void OnXChanged() {}
    virtual void OnYChanged() {}
    virtual void OnWidthChanged() {}
    virtual void OnHeightChanged() {}
    virtual void OnTimer(int /*timerId*/) {}
    virtual void OnEvent(ViewEvent) {}
    // The view's active switch has changed.
    virtual void RefreshActive() {}

    bool IsClass(WidgetClassTag tag) const { return classTag_ && classTag_ == tag; }
    WidgetClassTag GetClassTag() const { return classTag_; }
    void SetClassTag(WidgetClassTag tag) { classTag_ = tag; }

protected:
    // For a class whose members the parent's layout reaches into: it calls AnnounceView once they exist.
    struct AnnounceLater {};
    CComponent(CView* parent, AnnounceLater);
    void AnnounceView();

    virtual ~CComponent() = default;

private:
    friend class CView;

    void PassUp(void (CView::*handler)(const PointerEvent&), const PointerEvent& event);

    CView* const view_;
    WidgetClassTag classTag_ = nullptr;
};
