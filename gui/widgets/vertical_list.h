// A column of items that may be taller than its frame, and scrolls to follow the keyboard focus.
#pragma once

#include "gui/widgets/widget.h"

class CListComponent;

class CVerticalListContainer final : public CWidget {
public:
    // An action that no key has: scrolls to the end and lets the last item note the focus, which does not move.
    static constexpr auto kVisitLastItem = KeyActionCode{25};

    explicit CVerticalListContainer(CView* parent);

    CView& GetViewport() const { return *innerView_; }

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

    CListComponent* const list_;
    CView* const scrolled_;
    CLayout* const layout_;
};
