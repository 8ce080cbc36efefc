// A text editor of up to nine lines, with a caret.
#pragma once

#include <string>

#include "gui/widgets/control.h"
#include "gui/widgets/value_text.h"

enum class LineMove : uint8_t;

// It reports nothing: its owner reads the value, which takes the text when the focus leaves.
class CTextArea final : public CControl {
public:
    explicit CTextArea(CView* parent);

    CTextLabel& GetLabel() const { return *label_; }

    void ApplyAttributes(const AttributeList& attributes) override;
    void SetItemClass(ItemClass itemClass) override;
    void SetValue(const WidgetValue& value) override;
    CView* GetContentView() override;
    void RefreshStateColours() override;

    void OnClick(const PointerEvent& event) override;
    void OnReleaseOutside(const PointerEvent& event) override;
    bool OnKey(KeyActionCode action) override;
    void OnFocusGained() override;
    void OnFocusLost() override;
    void OnWidthChanged() override;
    void OnHeightChanged() override;

private:
    void ShowText();
    bool TypeCharacter();
    void MoveCaretVertical(LineMove move);

    CTextLabel* const label_;
    EditLimits limits_;
    std::u16string text_;
    size_t caret_ = 0;
};
