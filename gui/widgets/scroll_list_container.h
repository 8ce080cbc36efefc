// A scrolling column or row whose items the user reorders by dragging.
#pragma once

#include "gui/widgets/widget.h"

class CListComponent;
class CScrollListLayout;

// After every drop it commits the ids of its items, first to last.
class CScrollListContainer final : public CWidget {
public:
    explicit CScrollListContainer(CView* parent);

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
    void Reveal(const CView* item, ScrollEdge edge);
    void Step(Direction direction);
    bool FocusChainEnd(FocusStep end);

    CListComponent* const list_;
    CView* const rowsView_;
    CScrollListLayout* const layout_;
    std::optional<ScrollAxis> axis_;  // Without one, the items lie in a row that does not scroll.
};
