// The base of the fields that one types into: the edit box and the text area.
#pragma once

#include "gui/widgets/control.h"
#include "gui/widgets/value_text.h"

// A label shows the text, and the field's data record bounds what may be typed.
class CTextInput : public CControl {
public:
    CTextLabel& GetLabel() const { return *label_; }

    // Places the label as the attributes say, and gives it the widget's font and normal colour.
    void ApplyAttributes(const AttributeList& attributes) override;
    void SetItemClass(ItemClass itemClass) override;
    CView* GetContentView() override;

protected:
    explicit CTextInput(CView* parent);

    CTextLabel* const label_;
    EditLimits limits_;
};
