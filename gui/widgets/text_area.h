// A text editor of up to nine lines, with a caret.
#pragma once

#include <string>

#include "gui/widgets/text_input.h"

enum class LineMove : uint8_t;

// It reports nothing: its owner reads the value, which takes the text when the focus leaves.
class CTextArea final : public CTextInput {
public:
    explicit CTextArea(CView* parent);

    void ApplyAttributes(const AttributeList& attributes) override;
    void SetValue(const WidgetValue& value) override;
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

    std::u16string text_;
    size_t caret_ = 0;
};
