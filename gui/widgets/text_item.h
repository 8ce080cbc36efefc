// The label of the pages: prompts, values, help texts and titles.
#pragma once

#include <string_view>

#include "gui/widgets/control.h"

class CTextItem : public CControl {
public:
    explicit CTextItem(CView* parent);

    CTextLabel& GetLabel() const { return *label_; }

    void ApplyAttributes(const AttributeList& attributes) override;
    void SetValue(const WidgetValue& value) override;
    CView* GetContentView() override;
    void RefreshStateColours() override;

    void OnClick(const PointerEvent& event) override;
    void OnWidthChanged() override;
    void OnHeightChanged() override;

protected:
    // Fits the item's height, or width, to the label's text as it is now.
    void FitToText();

private:
    CTextLabel* const label_;
    int fixedHeight_ = 0;  // An item that grows with its text is at least this high.
};
