// A scrolling column or row whose items the user reorders by dragging.
#pragma once

#include <functional>

#include "gui/widgets/widget.h"

class CListComponent;
class CScrollListLayout;

// After every drop it commits the ids of its items, first to last.
//
// A long list of alike items may make only those near its window. Each made item then stands in the place that it is
// given among all of them, each as long as the first made one, so that the list scrolls, drags and shows its bar as
// with every item made; a drag trades places only among the made items.
class CScrollListContainer final : public CWidget {
public:
    // Called after the list has scrolled, and after its window has changed its length.
    using WindowWatcher = std::function<void()>;

    explicit CScrollListContainer(CView* parent);

    // The places of the made items, first to last, among `count` items. An empty list of places makes the list lay out
    // its items one after another again.
    void SetItemPlaces(size_t count, std::vector<size_t> places);
    void SetWindowWatcher(WindowWatcher watcher) { windowWatcher_ = std::move(watcher); }
    // Along the axis: from the start of one item to that of the next; 0 while no item is made.
    int GetItemPitch() const;
    // Where the first item starts, from the content's start.
    int GetItemsStart() const;
    CView& GetViewport() const { return *innerView_; }

    // Arranges the items and scrolls back to the first.
    void ResetScrollList();
    ItemOrder GetOrder() const;

    void ApplyAttributes(const AttributeList& attributes) override;
    // An ItemOrder names the items, first to last. Items that already have just these ids keep theirs.
    void SetValue(const WidgetValue& value) override;
    CView* GetContentView() override { return rowsView_; }

    void OnRelease(const PointerEvent& event) override;
    bool OnKey(KeyActionCode action) override;
    void OnEvent(ViewEvent event) override;
    void OnWidthChanged() override;
    void OnHeightChanged() override;

private:
    void FitViews();
    void TellWindowWatcher();
    void Reveal(const CView* item, ScrollEdge edge);
    void Step(Direction direction);
    bool FocusChainEnd(FocusStep end);

    CListComponent* const list_;
    CView* const rowsView_;
    CScrollListLayout* const layout_;
    std::optional<ScrollAxis> axis_;  // Without one, the items lie in a row that does not scroll.
    WindowWatcher windowWatcher_;
};
