// A row of items that scrolls sideways, such as the tabs of the setup pages.
#pragma once

#include "gui/widgets/widget.h"

class CListComponent;

class CHorizontalListContainer final : public CWidget {
public:
    explicit CHorizontalListContainer(CView* parent);

    void ApplyAttributes(const AttributeList& attributes) override;
    CView* GetContentView() override { return rowsView_; }

    bool OnKey(KeyActionCode action) override;
    void OnWidthChanged() override;
    void OnHeightChanged() override;
    void OnEvent(ViewEvent event) override;

private:
    bool Step(Direction direction);
    bool FocusChainEnd(FocusStep end);
    void Reveal(const CView* item);

    CListComponent* const list_;
    CView* const rowsView_;
    CLayout* const layout_;
    bool activateOnFocus_ = false;
    bool noWrap_ = false;
    bool passingUp_ = false;
};
