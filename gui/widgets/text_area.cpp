#include "gui/widgets/text_area.h"

#include <algorithm>

#include "gui/framework/style.h"
#include "gui/framework/text_label.h"
#include "gui/widgets/widget_host.h"

namespace {

constexpr size_t kMaxLines = 9;
constexpr float kLineGap = 26;
// Where a click is taken to be, relative to the pointer's tip.
constexpr int kClickLeft = 15;
constexpr int kClickUp = 5;

}  // namespace

CTextArea::CTextArea(CView* parent) : CTextInput{parent} {
    label_->SetSpacing(1, kLineGap);
    label_->SetVAlign(Align::Start);
    label_->SetCaretOn(true);
}

void CTextArea::ApplyAttributes(const AttributeList& attributes) {
    CTextInput::ApplyAttributes(attributes);
    int leftRoom = 0;
    for (const Attribute& attribute : attributes) {
        if (attribute.id == Attr::TextX || attribute.id == Attr::HMargin) leftRoom += attribute.Int();
    }
    label_->SetRightInset(2 * leftRoom);
}

void CTextArea::OnWidthChanged() {
    CWidget::OnWidthChanged();
    label_->GetView()->SetWidth(innerView_->GetWidth());
}

void CTextArea::OnHeightChanged() {
    CWidget::OnHeightChanged();
    label_->GetView()->SetHeight(innerView_->GetHeight());
}

void CTextArea::SetValue(const WidgetValue& value) {
    CWidget::SetValue(value);
    text_ = FormatValueAsText(value, itemClass_, limits_.form).substr(0, limits_.maximumLength);
    ShowText();
}

void CTextArea::ShowText() {
    caret_ = std::min(caret_, text_.size());
    label_->SetLabelText(text_);
    label_->SetCaretIndex(caret_);
}

void CTextArea::RefreshStateColours() {
    const Look look = GetVisualState() == VisualState::Greyed ? Look::Greyed : focused_ ? Look::Focused : Look::Normal;
    ApplyBackground(look);
    UpdateForeground(*label_->GetView(), styles_[look].foreground);
}

void CTextArea::OnClick(const PointerEvent& event) {
    if (!IsEnabled()) return;
    const CTextBox& box = label_->GetTextBox();
    const auto& lines = box.GetLines();
    const auto line =
        std::ranges::find_if(lines, [&](const auto& each) { return each.baseline >= event.y - kClickUp; });
    caret_ = box.CaretIndexAtX(static_cast<size_t>(line - lines.begin()), event.x - kClickLeft);
    ShowText();
    ToggleHostedWindow(HostedInputKind::Text);
    RefreshStateColours();
}

void CTextArea::OnReleaseOutside(const PointerEvent&) {
    if (IsEnabled() && !IsHostedWindowPressed()) HideHostedWindow();
}

void CTextArea::OnFocusGained() {
    CTextInput::OnFocusGained();
    label_->SetCaretOn(true);
}

void CTextArea::OnFocusLost() {
    CTextInput::OnFocusLost();
    if (!text_.empty()) value_ = WidgetValue::OfText(text_);
    label_->SetCaretOn(false);
    HideHostedWindow();
}

bool CTextArea::OnKey(KeyActionCode action) {
    switch (action) {
        case KeyActionCode::Tab:
        case KeyActionCode::ShiftTab: return false;
        case KeyActionCode::Left: caret_ -= caret_ > 0; break;
        case KeyActionCode::Right: ++caret_; break;
        case KeyActionCode::Up: MoveCaretVertical(LineMove::Up); break;
        case KeyActionCode::Down: MoveCaretVertical(LineMove::Down); break;
        case KeyActionCode::Backspace:
            if (caret_ > 0) text_.erase(--caret_, 1);
            break;
        default: return TypeCharacter();
    }
    ShowText();
    return true;
}

bool CTextArea::TypeCharacter() {
    if (GetLastKeyScan() != SCAN_NULL || text_.size() >= limits_.maximumLength) return true;
    const char16_t character = GetLastKeyChar();
    if (character == CHAR_NULL) return false;

    text_.insert(caret_++, 1, character == CHAR_CARRIAGE_RETURN ? u'\n' : character);
    ShowText();
    if (label_->GetTextBox().GetLines().size() > kMaxLines) {
        text_.erase(--caret_, 1);
        ShowText();
        ShowLineLimitWarning();
    }
    return true;
}

void CTextArea::MoveCaretVertical(LineMove move) {
    const CTextBox& box = label_->GetTextBox();
    const auto& lines = box.GetLines();
    const auto line = std::ranges::find_if(lines, [this](const auto& each) { return each.end >= caret_; });
    if (line == lines.end() || line == (move == LineMove::Up ? lines.begin() : lines.end() - 1)) return;
    const size_t column = caret_ - std::min(caret_, line->start);
    const int x = label_->MeasureText(box.GetShownText().substr(line->start, column));
    caret_ = box.CaretIndexAtX(static_cast<size_t>(line - lines.begin() + (move == LineMove::Up ? -1 : 1)), x);
}
