#include "engine/text/controls/popup_edit.h"

#include <algorithm>

#include "engine/hooks.h"
#include "engine/text/drawing.h"
#include "engine/text/text_layout.h"

TextEntry::TextEntry(std::u16string_view text, size_t maximumLength, bool password)
    : text_(text.substr(0, maximumLength)), maximumLength_(maximumLength), password_(password) {}

void TextEntry::HandleKey(const KeyRecord& key, KeyActionCode code) {
    if (code == KeyActionCode::Backspace) return text_.RemoveLast();
    if (key.character == CHAR_NULL || key.IsLockKey() || code == KeyActionCode::Tab) return;
    const bool allowed = key.character >= u' ' && (!password_ || key.character <= u'~');
    if (allowed && !IsFull()) {
        text_.Append(key.character);
    } else {
        InvokeHook(HookId::RejectedKey);
    }
}

std::u16string TextEntry::ShownText() const {
    return password_ ? std::u16string(text_.Size(), kPasswordMask) : std::u16string{text_.View()};
}

PopupEditControl::PopupEditControl(std::u16string_view title, TextEntry entry)
    : PopupControl(Layout::Framed), entry_(std::move(entry)) {
    title_ = StripColorEscapes(title);
    const int wanted = std::max(TextWidthInCells(title_), entry_.MaximumLength()) + kTextMargins;
    const int width = std::min(wanted, gScreenColumns - kScreenMargin);
    const int rowsAboveText = (wanted - 1) / width;
    textRows_ = entry_.MaximumLength() / width + 1;
    SetDimensions(width, rowsAboveText + textRows_ + kBorders);
    SaveScreen();
}

void PopupEditControl::DrawTitle(int row) const {
    const int lines = (TextWidthInCells(title_) + bounds_.width - 1) / bounds_.width;
    DrawMultilineText(bounds_.column + 2, row, bounds_.width - 3, lines, title_, Attribute());
}

EFI_STATUS PopupEditControl::Draw() {
    PopupControl::Draw();
    const int width = bounds_.width - kBorders;
    const int rows = std::min(textRows_, bounds_.height - kBorders);
    std::vector<std::u16string> lines = WrapText(entry_.ShownText(), width);
    if (lines.empty() || (TextWidthInCells(lines.back()) == width && !entry_.IsFull())) lines.emplace_back();

    // When there are too many lines, the end of the text is what matters.
    const std::span shown = std::span{lines}.last(std::min<size_t>(lines.size(), rows));
    cursorRow_ = bounds_.EndRow() - 2 - rows;
    for (const std::u16string& line : shown) DrawText(bounds_.column + 1, ++cursorRow_, line, Attribute());
    cursorColumn_ = bounds_.column + 1 + TextWidthInCells(lines.back());
    return EFI_SUCCESS;
}

EFI_STATUS PopupEditControl::HandleAction(Action& action) {
    if (!action.Key() && !action.Pointer()) return EFI_UNSUPPORTED;
    const KeyActionCode code = action.Code();
    const bool clickedOutside = action.Pointer() && !bounds_.Contains(*action.Pointer()) &&
                                (code == KeyActionCode::PointerClick || code == KeyActionCode::Select);
    if (code == KeyActionCode::Escape || clickedOutside) {
        outcome_ = Outcome::Cancelled;
    } else if (code == KeyActionCode::Select) {
        outcome_ = Outcome::Entered;
    } else if (action.Key()) {
        entry_.HandleKey(*action.Key(), code);
    } else {
        return EFI_UNSUPPORTED;
    }
    return EFI_SUCCESS;
}

std::optional<SecretText> PopupEditControl::Run() {
    const TextCursor cursor;
    ActionSource source;
    for (bool changed = true; outcome_ == Outcome::Open;) {
        Draw();
        FlushTextScreen();
        if (changed) cursor.Place(cursorColumn_, cursorRow_, Attribute());
        changed = source.NextAction() && HandleAction(source.action) == EFI_SUCCESS;
    }
    return outcome_ == Outcome::Entered ? std::optional{entry_.Text()} : std::nullopt;
}
