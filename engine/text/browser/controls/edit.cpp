#include "engine/text/browser/controls/edit.h"

#include <algorithm>

#include "engine/hooks.h"
#include "engine/text/drawing.h"
#include "engine/text/text_layout.h"
#include "engine/values/control_values.h"
#include "uefi/base/text.h"

namespace {

// Enough for any number of that width in decimal, with its sign.
constexpr size_t kCharactersPerByte = 3;
constexpr size_t kShortestLength = 4;

}  // namespace

EditControl::EditControl(const ControlRecord& record)
    : PageControl(record), maximumLength_(std::max(kCharactersPerByte * StorageWidth(), kShortestLength)) {
    text_ = Ucs2Field(ReadControlValue(record).value_or(Bytes{}));
}

bool EditControl::SetFocus(bool focused) {
    if (!focused) active_ = false;
    return PageControl::SetFocus(focused);
}

void EditControl::DrawContents() {
    DrawPrompt();
    const int width = std::min(static_cast<int>(maximumLength_), ValueWidth() - kValueMargin);
    const uint8_t attribute = active_ ? Tinted(colors_.editForeground, colors_.editBackground) : ValueAttribute();
    const std::u16string shown =
        record_.ifr.Is(IfrOpcode::Password) ? std::u16string(text_.size(), kPasswordMask) : text_;
    DrawBlanks(ValueColumn(), bounds_.row, width, attribute);
    DrawText(ValueColumn(), bounds_.row, CutToCells(shown, width), attribute);
}

EFI_STATUS EditControl::Redraw() {
    Draw();
    FlushTextScreen();
    return EFI_SUCCESS;
}

void EditControl::BeginEdit() {
    if (!std::exchange(active_, true)) backup_ = text_;
}

EFI_STATUS EditControl::CancelEdit() {
    if (!std::exchange(active_, false)) return EFI_UNSUPPORTED;
    text_ = backup_;
    return Redraw();
}

EFI_STATUS EditControl::HandleKey(const KeyRecord& key) {
    switch (MapKeyToAction(key)) {
        case KeyActionCode::Left:
        case KeyActionCode::Right: return active_ ? EFI_SUCCESS : EFI_UNSUPPORTED;
        case KeyActionCode::Up:
        case KeyActionCode::Down:
        case KeyActionCode::Escape: return CancelEdit();
        case KeyActionCode::Select: {
            Bytes field(StorageWidth());
            StoreUcs2Field(field, text_);
            OnValueReported(record_, field);
            active_ = false;
            return Redraw();
        }
        case KeyActionCode::Backspace:
            if (text_.empty()) return EFI_UNSUPPORTED;
            BeginEdit();
            text_.pop_back();
            return Redraw();
        default: break;
    }
    if (key.scanCode != SCAN_NULL || key.character == CHAR_NULL || record_.type != ControlType::Numeric)
        return EFI_UNSUPPORTED;
    if (!active_) {
        BeginEdit();
        text_.clear();
    }
    if (text_.size() >= maximumLength_) return EFI_UNSUPPORTED;
    text_ += key.character;
    return Redraw();
}

EFI_STATUS EditControl::HandleAction(Action& action) {
    return action.Key() ? HandleKey(*action.Key()) : EFI_UNSUPPORTED;
}
