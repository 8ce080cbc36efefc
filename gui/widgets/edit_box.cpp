#include "gui/widgets/edit_box.h"

#include "gui/framework/style.h"
#include "gui/framework/text_label.h"
#include "gui/widgets/number_range.h"
#include "gui/widgets/widget_host.h"

namespace {

constexpr char16_t kMaskCharacter = u'*';

NumberGrid GridOf(const WidgetData& data, ItemClass itemClass) {
    const auto* range = std::get_if<NumberRange>(&data);
    return {range ? *range : NumberRange{}, itemClass};
}

HostedInputKind InputKindOf(ItemClass itemClass, DisplayForm form) {
    if (itemClass == ItemClass::Text || itemClass == ItemClass::Password) return HostedInputKind::Text;
    if (!IsNumber(itemClass)) return HostedInputKind::None;
    return form == DisplayForm::Hexadecimal ? HostedInputKind::Hexadecimal : HostedInputKind::Decimal;
}

}  // namespace

CEditBox::CEditBox(CView* parent) : CTextInput{parent} {
    label_->SetMultiLine(false);
    label_->SetWordWrap(false);
    ApplyFrameColours(Look::Normal);
    SwitchFrame(true);
}

void CEditBox::ApplyAttributes(const AttributeList& attributes) {
    CTextInput::ApplyAttributes(attributes);
    for (const Attribute& attribute : attributes) {
        if (attribute.id == Attr::Immediate) immediate_ = true;
    }
    OnWidthChanged();
    OnHeightChanged();
}

// The label keeps the same distance from both sides of the box.
void CEditBox::OnWidthChanged() {
    CWidget::OnWidthChanged();
    CView& labelView = *label_->GetView();
    labelView.SetWidth(innerView_->GetWidth() - 2 * (GetView()->GetHMargin() + labelView.GetX()));
}

void CEditBox::OnHeightChanged() {
    CWidget::OnHeightChanged();
    label_->GetView()->SetHeight(innerView_->GetHeight() - 2 * GetView()->GetVMargin());
}

void CEditBox::SetValue(const WidgetValue& value) {
    CWidget::SetValue(value);
    // A text goes straight across, so that a password leaves no copy behind.
    value.IsText() ? ShowValue(value.Text()) : ShowValue(FormatValueAsText(value, itemClass_, limits_.form));
}

// Pages are refreshed while the user types. A refresh that brings the value the box already holds leaves the typing
// alone; a new value replaces it.
void CEditBox::ShowValue(std::u16string_view text) {
    if (editing_ && text == displayText_.View()) return;
    editing_ = false;
    SetDisplayText(text);
}

void CEditBox::SetDisplayText(std::u16string_view text) {
    displayText_ = SecretText{text};
    RestoreEditText();
}

void CEditBox::RestoreEditText() {
    editText_ = SecretText{displayText_.View().substr(0, limits_.maximumLength)};
    IsPassword() ? ShowEditText() : Show(displayText_.View());
}

// A text that is wider than the box shows its end, where the typing happens.
void CEditBox::ShowEditText() {
    const std::u16string masks(editText_.Size(), kMaskCharacter);
    std::u16string_view text = IsPassword() ? masks : editText_.View();
    while (text.size() > 1 && label_->MeasureText(text) > label_->GetView()->GetWidth()) text.remove_prefix(1);
    Show(text);
}

void CEditBox::Show(std::u16string_view text) {
    if (text != label_->GetText()) label_->SetLabelText(text);
}

void CEditBox::RefreshStateColours() {
    const LookStyle& style = styles_[CurrentLook()];
    ApplyBackground(CurrentLook());
    UpdateForeground(*label_->GetView(), style.foreground);
    SetFrameColours(style.border, style.fill);
}

void CEditBox::OnClick(const PointerEvent&) {
    if (!IsEnabled()) return;
    ToggleHostedWindow(InputKindOf(itemClass_, limits_.form));
    RefreshStateColours();
}

void CEditBox::OnReleaseOutside(const PointerEvent&) {
    // A key of the hosted tool is pressed outside the box, but belongs to the edit.
    if (!IsEnabled() || IsHostedWindowPressed()) return;
    const Ref self{this};
    HideHostedWindow();
    CommitPendingEdit();
    RefreshStateColours();
}

void CEditBox::OnFocusLost() {
    const Ref self{this};
    CWidget::OnFocusLost();
    if (editText_.Empty()) RestoreEditText();
    CommitPendingEdit();
    RefreshStateColours();
    HideHostedWindow();
}

void CEditBox::CommitPendingEdit() {
    if (immediate_ && editing_) Validate();
}

bool CEditBox::OnKey(KeyActionCode action) {
    const Ref self{this};
    switch (action) {
        case KeyActionCode::Left:
        case KeyActionCode::Right:
        case KeyActionCode::Up:
        case KeyActionCode::Down:
        case KeyActionCode::Tab:
        case KeyActionCode::ShiftTab: return CWidget::OnKey(action);
        case KeyActionCode::Select: return Validate();
        case KeyActionCode::Plus:
        case KeyActionCode::Minus:
            if (!TypesSign()) return TypeSign(action);
            break;
        default: break;
    }
    if (!Edit(action)) return CWidget::OnKey(action);
    ShowEditText();
    return true;
}

bool CEditBox::Edit(KeyActionCode action) {
    // In a password a space is a character like any other, as it is at the prompt of the start.
    if (action == KeyActionCode::Space && !IsPassword()) return TypeSpace();
    if (action == KeyActionCode::Backspace) return EraseLast();
    return TypeCharacter(action);
}

bool CEditBox::TypeSpace() {
    if (itemClass_ != ItemClass::Text || !HasRoom()) return false;
    editing_ = true;
    editText_.Append(u' ');
    return true;
}

bool CEditBox::EraseLast() {
    if (editText_.Empty()) return false;
    if (!editing_) Report(WidgetEventCode::Typed);
    editText_.RemoveLast();
    editing_ = true;
    if (IsPassword()) {
        WidgetEvent event{.code = static_cast<WidgetEventCode>(KeyActionCode::Backspace),
                          .character = GetLastKeyChar()};
        Report(event);
    }
    return true;
}

bool CEditBox::TypeCharacter(KeyActionCode action) {
    const char16_t character = GetLastKeyChar();
    const bool replaces = immediate_ && !editing_ && limits_.maximumLength != 0;
    if (GetLastKeyScan() != SCAN_NULL || character == CHAR_NULL || !(replaces || HasRoom())) return false;

    Report(WidgetEventCode::Typed);
    if (replaces) editText_.Clear();
    editing_ = true;
    if (IsPassword()) {
        AppendToPassword(action);
    } else if (itemClass_ == ItemClass::Text) {
        editText_.Append(character);
    } else if (DigitValue(character, limits_.form == DisplayForm::Hexadecimal ? 16 : 10)) {
        editText_.Append(ToUpper(character));
    }
    return true;
}

void CEditBox::AppendToPassword(KeyActionCode action) {
    WidgetEvent event{.code = static_cast<WidgetEventCode>(action), .character = GetLastKeyChar()};
    Report(event);
    if (event.character != CHAR_NULL && event.character != kDroppedCharacter) editText_.Append(event.character);
}

// A text takes "+" and "-" as characters; only a sign key that brings no character, as a board's own key map may
// give, still commits an immediate text and tells the reader of the commit flags which sign it was.
bool CEditBox::TypesSign() const {
    const bool takesText = itemClass_ == ItemClass::Text || IsPassword();
    return takesText && GetLastKeyScan() == SCAN_NULL && GetLastKeyChar() != CHAR_NULL;
}

bool CEditBox::TypeSign(KeyActionCode action) {
    const bool plus = action == KeyActionCode::Plus;
    if (IsNumber(itemClass_) && value_) {
        Report(WidgetEventCode::Typed);
        StepNumber(plus);
    } else if (itemClass_ == ItemClass::Text && immediate_) {
        gEditCommitFlags = plus ? EditCommitFlags::Plus : EditCommitFlags::Minus;
        Validate();
        gEditCommitFlags = EditCommitFlags::None;
    } else {
        return false;
    }
    return true;
}

void CEditBox::StepNumber(bool up) {
    const NumberGrid grid = GridOf(data_, itemClass_);
    // In an emptied field the minus key starts a negative number, which could otherwise only be stepped to.
    if (!up && editText_.Empty() && grid.ReachesBelowZero()) {
        editText_.Append(u'-');
        return ShowEditText();
    }
    const uint64_t shown = ParseTextAsValue(displayText_.View(), itemClass_, limits_.form).Number();
    const std::u16string stepped = NumberToText(grid.StepValue(shown, up), itemClass_, limits_.form);
    if (stepped.size() <= limits_.maximumLength) SetDisplayText(stepped);
    if (immediate_) Validate();
}

bool CEditBox::Validate() {
    editing_ = false;
    HideHostedWindow();
    if (!value_ || limits_.maximumLength == 0) return false;
    if (IsPassword()) return LeavePassword();
    IsNumber(itemClass_) ? ValidateNumber() : ValidateText();
    return true;
}

bool CEditBox::LeavePassword() {
    const WidgetValue typed = WidgetValue::OfText(editText_.View());
    const bool moved = OfferKeyToAncestors(*GetView(), KeyActionCode::Down);
    if (GetBinding() && CommitsPasswordOnEnter(GetBinding())) {
        SetDisplayText(typed.Text());
        Report(WidgetEventCode::Committed, typed);
    }
    return moved;
}

void CEditBox::ValidateText() {
    if (editText_.Size() < limits_.minimumLength) return RestoreEditText();
    const WidgetValue typed = WidgetValue::OfText(editText_.View());
    SetDisplayText(typed.Text());
    Report(WidgetEventCode::Committed, typed);
}

void CEditBox::ValidateNumber() {
    // Nothing typed in place of the value, not even after a sign: the value stays as it was.
    if (editText_.View().find_first_not_of(u'-') == std::u16string_view::npos) return RestoreEditText();
    const NumberGrid grid = GridOf(data_, itemClass_);
    const WidgetValue typed = ParseTextAsValue(editText_.View(), itemClass_, limits_.form);
    if (typed && editText_.Size() >= limits_.minimumLength && grid.ValueInRange(typed.Number())) {
        return CommitEdit(grid.SnapToStep(typed.Number()));
    }
    ShowInvalidInputRange(GetBinding());
    RestoreEditText();
}

void CEditBox::CommitEdit(uint64_t number) {
    if (!GetView()->GetFocusable()) return;
    SetDisplayText(NumberToText(number, itemClass_, limits_.form));
    Report(WidgetEventCode::Committed, WidgetValue::OfNumber(number));
}
