// A column of items that may be taller than its frame, and scrolls to follow the keyboard focus.
#pragma once

#include <functional>

#include "gui/widgets/widget.h"

class CListComponent;

class CVerticalListContainer final : public CWidget {
public:
    // An action that no key has: scrolls to the end and lets the last item note the focus, which does not move.
    static constexpr auto kVisitLastItem = KeyActionCode{25};

    // A long list may make only the items near its window, and keep the place of each other one with a bare view of its
    // height. The list calls this after it has scrolled, and before it looks at an item that may be such a view, which
    // it names; it looks for that item again afterwards.
    using ReachWatcher = std::function<void(const CView* wanted)>;

    explicit CVerticalListContainer(CView* parent);

    void SetReachWatcher(ReachWatcher watcher) { reachWatcher_ = std::move(watcher); }

    CView& GetViewport() const { return *innerView_; }
    const CLayout& GetLayout() const { return *layout_; }

    void ApplyAttributes(const AttributeList& attributes) override;
    // The scrolled view, whose y is 0 or negative.
    CView* GetContentView() override { return scrolled_; }

    bool OnKey(KeyActionCode action) override;
    void OnWidthChanged() override;
    void OnHeightChanged() override;
    void OnEvent(ViewEvent event) override;

private:
    // False when it moved the focus to a neighbour.
    bool Step(Direction direction);
    // Scrolls to the first (Backward) or the last item, and gives the focusable view nearest to that end.
    CView* ScrollToEnd(Direction end);
    void FocusEnd(Direction end);
    void VisitLastItem();
    void PageUp();
    void PageDown();
    void ScrollPageBy(int distance);
    void RevealFocus();
    void ScrollTo(const CView& item, ScrollEdge edge);
    const CView& ItemAround(const CView& view) const;
    // The visible item at that end, made if it was not.
    CView* EndItem(Direction end);
    void MakeItemsInReach(const CView* wanted = nullptr);

    CListComponent* const list_;
    CView* const scrolled_;
    CLayout* const layout_;
    ReachWatcher reachWatcher_;
};
