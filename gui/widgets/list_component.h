// The viewport of every scrolling list: it clips its content, lets the pointer drag and fling it, and draws the bar.
#pragma once

#include "gui/framework/component.h"
#include "gui/widgets/gestures.h"

class CListComponent final : public CComponent {
public:
    // Only a vertical list has a scroll bar.
    CListComponent(CView* parent, DragAxis axis);

    // Makes a child of the component's view the content that it scrolls.
    void AddItem(CView& scrolled);
    void StopGlide() { fling_.StopGlide(); }

    void OnPress(const PointerEvent&) override { fling_.FlingOnPress(); }
    void OnRelease(const PointerEvent& event) override;
    void OnWidthChanged() override { UpdateLimits(); }
    void OnHeightChanged() override { UpdateLimits(); }
    void OnEvent(ViewEvent event) override;

private:
    void UpdateLimits();
    void FollowContentSize();
    // Empty when there is no scroll bar.
    raster::IntRect ThumbRect();
    void PlaceThumb();

    CFlingScroller fling_;
    CView* const thumb_;  // A view of its own, since painting it would take a cache of the whole list's size.
};
