#include "engine/text/controls/memo.h"

#include <algorithm>

#include "engine/hii_strings.h"
#include "engine/hooks.h"
#include "engine/text/key_actions.h"
#include "engine/text/text_layout.h"

namespace {

// Both sides of a frame together.
constexpr int kFrameMargins = 4;

}  // namespace

MemoControl::MemoControl(ControlRecord record) : ControlObject(std::move(record)) {
    background_ = GetControlColors().background;
}

std::u16string MemoControl::Text() const {
    return record_.ifr ? HiiText(record_.hiiHandle, GetTitleToken(record_.ifr)) : text_;
}

void MemoControl::SetText(std::u16string text) {
    if (text != text_) firstLine_ = 0;
    text_ = std::move(text);
}

int MemoControl::GetControlHeight(const CellRect& frame) {
    return CountWrappedLines(Text(), frame.width - kFrameMargins);
}

bool MemoControl::SetAlignment(TextAlignment alignment) {
    if (alignment > TextAlignment::Right) return false;
    alignment_ = alignment;
    return true;
}

EFI_STATUS MemoControl::Draw() {
    if (!IsVisible()) return EFI_UNSUPPORTED;
    const uint8_t attribute = IsEnabled() ? Attribute() : kGreyedForeground | background_;
    const std::vector<std::u16string> lines = WrapText(Text(), bounds_.width);
    const int hiddenLines = scrolls_ ? std::max(static_cast<int>(lines.size()) - bounds_.height, 0) : 0;
    firstLine_ = std::clamp(firstLine_, 0, hiddenLines);

    for (int i = 0; i < bounds_.height; ++i) {
        const int row = bounds_.row + i;
        DrawBlanks(bounds_.column, row, bounds_.width + (scrolls_ && hiddenLines == 0), attribute);
        if (const size_t line = firstLine_ + i; line < lines.size()) {
            DrawTextAligned(bounds_.column, bounds_.EndColumn(), row, alignment_, lines[line], attribute);
        }
    }
    MarkDirty();
    if (hiddenLines > 0) FlushTextScreen();
    return EFI_SUCCESS;
}

EFI_STATUS MemoControl::HandleAction(Action& action) {
    if (action.IsTick()) return CountDownToRefresh() ? EFI_SUCCESS : EFI_UNSUPPORTED;
    const KeyActionCode code = action.KeyCode();
    if (scrolls_ && (code == KeyActionCode::ScrollHelpUp || code == KeyActionCode::ScrollHelpDown)) {
        firstLine_ += code == KeyActionCode::ScrollHelpUp ? -1 : 1;
        return Draw();
    }
    return EFI_UNSUPPORTED;
}
