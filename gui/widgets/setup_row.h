// One row of a setup page: it packs an item's prompt and control, and is highlighted with the focus or the pointer.
#pragma once

#include "gui/widgets/packing_layout.h"
#include "gui/widgets/widget.h"

class CSetupRowContainer final : public CWidget {
public:
    explicit CSetupRowContainer(CView* parent);

    raster::Color GetHighlight() const { return highlightView_->GetBackgroundColor(); }

    void ApplyAttributes(const AttributeList& attributes) override;
    CView* GetContentView() override { return itemsView_; }

    void OnWidthChanged() override;
    void OnHeightChanged() override;
    void OnEvent(ViewEvent event) override;
    bool OnKey(KeyActionCode) override { return false; }

private:
    void FollowContentHeight();
    void Navigate(ViewEvent event, Direction direction, bool staysInside);
    void RefreshDecoration();

    CView* const highlightView_;
    CView* const itemsView_;
    CPackingLayout* const layout_;
    PackingMode packingMode_ = PackingMode::Rows;
    bool itemHovered_ = false;
    bool itemFocused_ = false;
};
