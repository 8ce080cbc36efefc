// The label of the pages: prompts, values, help texts and titles.
#pragma once

#include <string_view>

#include "gui/widgets/widget.h"

class CTextItem : public CWidget {
public:
    explicit CTextItem(CView* parent);

    CTextLabel& GetLabel() const { return *label_; }

    void ApplyAttributes(const AttributeList& attributes) override;
    void SetValue(const WidgetValue& value) override;
    void SetVisualState(VisualState state) override;
    CView* GetContentView() override;
    void RefreshStateColours() override;

    void OnClick(const PointerEvent& event) override;
    void OnHover(const PointerEvent& event) override { BeginHover(event); }
    void OnLeave(const PointerEvent& event) override { EndHover(event); }
    void OnFocusGained() override;
    void OnFocusLost() override;
    void OnWidthChanged() override;
    void OnHeightChanged() override;

private:
    void FitToText();

    CTextLabel* const label_;
    int fixedHeight_ = 0;  // An item that grows with its text is at least this high.
};
