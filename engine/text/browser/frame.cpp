#include "engine/text/browser/frame.h"

#include <algorithm>
#include <numeric>

#include "engine/forms/conditions.h"
#include "engine/hii_strings.h"
#include "engine/text/browser/control_types.h"
#include "engine/text/browser/controls/tab_strip.h"
#include "engine/text/browser/hot_keys.h"
#include "engine/text/browser/scroll_bar.h"
#include "engine/text/controls/memo.h"
#include "engine/text/key_actions.h"

namespace {

constexpr struct {
    Str prompt;
    Str help;
} kExitList[] = {
    {Str::LoadFailSafeTitle, Str::LoadFailSafeHelp}, {Str::LoadDefaultsTitle, Str::LoadDefaultsHelp},
    {Str::SaveAndExitTitle, Str::SaveAndExitHelp},   {Str::ExitWithoutSavingTitle, Str::ExitWithoutSavingHelp},
    {Str::SaveAndResetTitle, Str::SaveAndResetHelp}, {Str::ResetWithoutSavingTitle, Str::ResetWithoutSavingHelp},
};

ControlRecord LabelRecord(Str prompt, Str help) {
    ControlRecord record;
    record.hiiHandle = kEnginePackage;
    record.type = ControlType::Label;
    record.flags = ControlFlag::kVisible;
    record.prompt = static_cast<uint16_t>(prompt);
    record.help = static_cast<uint16_t>(help);
    return record;
}

ControlColors ColorsOn(const FrameLayoutRow& frame, ControlColors colors) {
    colors.background = colors.valueBackground = colors.focusedValueBackground = colors.editBackground =
        colors.focusedBackground = colors.selectedFieldBackground = frame.background;
    if (frame.kind == FrameKind::Tabs) {
        colors.foreground = frame.foreground;
        colors.selectedFieldForeground = EFI_BLUE;
        colors.selectedFieldBackground = EFI_BACKGROUND_LIGHTGRAY;
    }
    return colors;
}

}  // namespace

FrameObject::FrameObject(const FrameLayoutRow& layout, const PageRecord& page)
    : layout_(layout), pageNumber_(page.number) {
    const ControlColors usual = std::exchange(gDefaultControlColors, ColorsOn(layout, gDefaultControlColors));
    Fill(page);
    gDefaultControlColors = usual;
}

void FrameObject::Fill(const PageRecord& page) {
    if (Kind() == FrameKind::Tabs) {
        AddControl(std::make_unique<TabStripControl>(page.number));
    } else if (Kind() != FrameKind::ControlList) {
        return AddTextItem();
    } else if (page.number == 0) {
        for (const auto& [prompt, help] : kExitList) AddControl(CreateControl(LabelRecord(prompt, help)));
    } else {
        for (const ControlRecord* record : page.controls) AddControl(CreateControl(*record));
    }
    Rewind();
}

void FrameObject::AddControl(std::unique_ptr<ControlObject> control) {
    if (!control) return;
    const CellRect& frame = layout_.bounds;
    control->SetDimensions(Kind() == FrameKind::Tabs ? frame.width : frame.width - kFrameMargin - kValueMargin, 1);
    control->SetPosition(frame.column + kFrameMargin, frame.row + Count());
    controls_.push_back(std::move(control));
    heights_.push_back(1);
}

void FrameObject::AddTextItem() {
    const auto& [column, row, width, height] = layout_.bounds;
    const int inset = layout_.inset;
    const bool isBox = Kind() == FrameKind::Help || Kind() == FrameKind::Legend;
    text_ = new MemoControl;
    controls_.emplace_back(text_);
    text_->SetPosition(column + inset, row + inset);
    text_->SetDimensions(width - 2 * inset - isBox, height - 2 * inset);
    text_->SetAttributes(layout_.foreground, layout_.background);
    text_->SetAlignment(isBox ? TextAlignment::Left : TextAlignment::Center);
    if (Kind() == FrameKind::Help) text_->AllowScrolling();
}

void FrameObject::SetText(std::u16string text) { text_->SetText(std::move(text)); }

int FrameObject::HeightOf(int begin, int end) const {
    return std::accumulate(heights_.begin() + begin, heights_.begin() + end, 0);
}

std::optional<int> FrameObject::NextVisible(int index, Direction direction) const {
    for (index += static_cast<int>(direction); index >= 0 && index < Count(); index += static_cast<int>(direction)) {
        if (heights_[index] > 0) return index;
    }
    return std::nullopt;
}

// The last row of the frame stays free.
void FrameObject::MeasureControls() {
    for (int i = 0; i < Count(); ++i) {
        ControlObject& control = *controls_[i];
        heights_[i] = control.IsVisible()
                          ? std::clamp(control.GetControlHeight(layout_.bounds), 1, layout_.bounds.height - 1)
                          : 0;
        control.SetDimensions(control.Bounds().width, heights_[i]);
    }
}

void FrameObject::FitControls(Direction direction) {
    const bool down = direction == Direction::Down;
    int& far = down ? lastVisible_ : firstVisible_;
    far = down ? firstVisible_ : lastVisible_;
    int height = heights_[far];
    while (const auto next = NextVisible(far, direction)) {
        height += heights_[*next];
        if (height >= layout_.bounds.height) return;
        far = *next;
    }
}

bool FrameObject::FocusControl(int index) {
    if (index >= Count() || !controls_[index]->SetFocus(true)) return false;
    if (focus_ != index) DropFocus();
    focus_ = index;
    return true;
}

void FrameObject::DropFocus() {
    if (focus_) FocusedControl()->SetFocus(false);
    focus_.reset();
}

void FrameObject::Rewind() {
    firstVisible_ = 0;
    lastVisible_ = Count() - 1;
    FocusEndOfWindow(Direction::Up);
}

bool FrameObject::FocusInWindow(int from, Direction direction) {
    for (int index = from; index >= firstVisible_ && index <= lastVisible_; index += static_cast<int>(direction)) {
        if (FocusControl(index)) return true;
    }
    return false;
}

void FrameObject::FocusEndOfWindow(Direction end) {
    const bool found = end == Direction::Up ? FocusInWindow(firstVisible_, Direction::Down)
                                            : FocusInWindow(lastVisible_, Direction::Up);
    if (!found) DropFocus();
}

EFI_STATUS FrameObject::MoveFocus(Direction direction) {
    if (focus_ && FocusInWindow(*focus_ + static_cast<int>(direction), direction)) return EFI_SUCCESS;
    const bool up = direction == Direction::Up;
    const Direction back = up ? Direction::Down : Direction::Up;
    int& leadingEdge = up ? firstVisible_ : lastVisible_;
    int& trailingEdge = up ? lastVisible_ : firstVisible_;

    if (const auto next = NextVisible(leadingEdge, direction)) {
        leadingEdge = *next;
        FitControls(back);
        if (!FocusControl(*next) && (focus_ < firstVisible_ || focus_ > lastVisible_)) DropFocus();
        return EFI_SUCCESS;
    }
    const auto otherEnd = NextVisible(up ? Count() : -1, direction);
    if (!otherEnd) return EFI_UNSUPPORTED;
    trailingEdge = *otherEnd;
    FitControls(direction);
    FocusEndOfWindow(back);
    return EFI_SUCCESS;
}

bool FrameObject::TurnPage(Direction direction) {
    const bool up = direction == Direction::Up;
    int& leadingEdge = up ? firstVisible_ : lastVisible_;
    int& trailingEdge = up ? lastVisible_ : firstVisible_;
    const auto next = NextVisible(leadingEdge, direction);
    if (!next) return false;
    trailingEdge = *next;
    FitControls(direction);
    // At the end of the list the window is filled up again from the other side.
    if (!NextVisible(leadingEdge, direction)) FitControls(up ? Direction::Down : Direction::Up);
    FocusEndOfWindow(direction);
    return true;
}

EFI_STATUS FrameObject::Navigate(Action& action) {
    const KeyActionCode code = action.Code();
    if (code == KeyActionCode::None && !IsGuiHotKey(*action.Key())) return EFI_UNSUPPORTED;
    if (const PageRecord* page = GetPageRecord(pageNumber_); page && CheckInconsistentIf(*page)) {
        action.Clear();
        return EFI_SUCCESS;
    }
    switch (code) {
        case KeyActionCode::Up: return MoveFocus(Direction::Up);
        case KeyActionCode::Down: return MoveFocus(Direction::Down);
        case KeyActionCode::PageUp: TurnPage(Direction::Up); break;
        case KeyActionCode::PageDown: TurnPage(Direction::Down); break;
        case KeyActionCode::Home:
        case KeyActionCode::End:
            while (TurnPage(code == KeyActionCode::Home ? Direction::Up : Direction::Down)) continue;
            break;
        default: return EFI_UNSUPPORTED;
    }
    return EFI_SUCCESS;
}

EFI_STATUS FrameObject::HandleAction(Action& action) {
    if (action.IsTick()) {
        bool used = false;
        for (const auto& control : controls_) used |= control->HandleAction(action) == EFI_SUCCESS;
        return used ? EFI_SUCCESS : EFI_UNSUPPORTED;
    }
    if (!action.Key() || controls_.empty()) return EFI_UNSUPPORTED;
    if (ControlObject* first = text_ ? text_ : FocusedControl(); first && first->HandleAction(action) == EFI_SUCCESS) {
        return EFI_SUCCESS;
    }
    return Kind() == FrameKind::ControlList ? Navigate(action) : EFI_UNSUPPORTED;
}

void FrameObject::DrawScrollBar() {
    const ScrollState state{.total = HeightOf(0, Count()),
                            .beforeFirst = HeightOf(0, firstVisible_),
                            .beforeLast = HeightOf(0, lastVisible_),
                            .atEnd = !NextVisible(lastVisible_, Direction::Down)};
    const bool had = std::exchange(hasScrollBar_, Count() > 1 && state.total >= layout_.bounds.height);
    if (hasScrollBar_) {
        DrawFrameScrollBar(layout_.bounds, state);
    } else if (had) {
        EraseFrameScrollBar(layout_.bounds);
    }
}

void FrameObject::DrawControlList() {
    MeasureControls();
    if (focus_ && !FocusedControl()->IsEnabled()) DropFocus();
    if (HeightOf(0, Count()) < layout_.bounds.height) firstVisible_ = 0;
    if (focus_) firstVisible_ = std::min(firstVisible_, *focus_);
    FitControls(Direction::Down);
    if (focus_ > lastVisible_) {
        lastVisible_ = *focus_;
        FitControls(Direction::Up);
    }
    if (!focus_) FocusEndOfWindow(Direction::Up);

    for (int i = firstVisible_; i <= lastVisible_; ++i) {
        controls_[i]->SetPosition(controls_[i]->Bounds().column, layout_.bounds.row + HeightOf(firstVisible_, i));
        if (heights_[i] > 0) controls_[i]->Draw();
    }
    DrawScrollBar();
}

EFI_STATUS FrameObject::Draw() {
    if (!layout_.visible) return EFI_UNSUPPORTED;
    if (HasOpenPopup()) return FocusedControl()->Draw();

    const CellRect& frame = layout_.bounds;
    for (int row = frame.row; pageNumber_ != 0 && row < frame.EndRow() - 1; ++row) {
        DrawBlanks(frame.column, row, frame.width, layout_.foreground | layout_.background);
    }
    if (Kind() != FrameKind::ControlList) {
        controls_.front()->Draw();
    } else if (!controls_.empty()) {
        DrawControlList();
    }
    MarkRowsDirty(frame.row, frame.EndRow() - 1);
    return controls_.empty() ? EFI_UNSUPPORTED : EFI_SUCCESS;
}
