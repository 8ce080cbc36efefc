// The one-line input field for numbers, strings and passwords.
#pragma once

#include <string_view>

#include "gui/widgets/text_input.h"
#include "uefi/base/text.h"

class CEditBox final : public CTextInput {
public:
    explicit CEditBox(CView* parent);

    bool IsEditing() const { return editing_; }

    void ApplyAttributes(const AttributeList& attributes) override;
    void SetValue(const WidgetValue& value) override;
    void RefreshStateColours() override;

    void OnClick(const PointerEvent& event) override;
    void OnReleaseOutside(const PointerEvent& event) override;
    bool OnKey(KeyActionCode action) override;
    void OnFocusLost() override;
    void OnWidthChanged() override;
    void OnHeightChanged() override;

private:
    bool IsPassword() const { return itemClass_ == ItemClass::Password; }
    bool HasRoom() const { return editText_.Size() < limits_.maximumLength; }

    void ShowValue(std::u16string_view text);
    void SetDisplayText(std::u16string_view text);
    void RestoreEditText();
    void ShowEditText();
    void Show(std::u16string_view text);

    bool Edit(KeyActionCode action);
    bool TypeSpace();
    bool EraseLast();
    bool TypeCharacter(KeyActionCode action);
    void AppendToPassword(KeyActionCode action);
    bool TypesSign() const;
    bool TypeSign(KeyActionCode action);
    void StepNumber(bool up);

    bool Validate();
    bool LeavePassword();
    void ValidateText();
    void ValidateNumber();
    void CommitEdit(uint64_t number);
    void CommitPendingEdit();

    SecretText displayText_;  // The value as last set or committed.
    SecretText editText_;
    bool immediate_ = false;  // The first key replaces the text, and + and - and leaving the field commit.
    bool editing_ = false;
};
