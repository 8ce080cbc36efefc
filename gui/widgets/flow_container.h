// Rows of widgets that wrap at the container's width, and that the user rearranges by dragging.
#pragma once

#include "gui/widgets/widget.h"

class CSlotLayout;

class CFlowContainer final : public CWidget {
public:
    explicit CFlowContainer(CView* parent);

    void ApplyAttributes(const AttributeList& attributes) override;
    CView* GetContentView() override { return flowView_; }

    void OnRelease(const PointerEvent& event) override;
    bool OnKey(KeyActionCode action) override;
    void OnEvent(ViewEvent event) override;
    void OnWidthChanged() override;
    void OnHeightChanged() override;

private:
    CView* const flowView_;
    CSlotLayout* const layout_;
};
