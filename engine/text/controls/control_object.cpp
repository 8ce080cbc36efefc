#include "engine/text/controls/control_object.h"

#include "engine/forms/conditions.h"

namespace {

// What the text screen makes up itself has no statement, and so no condition.
ConditionState StateOf(const ControlRecord& record) {
    return record.ifr ? EvaluateControlCondition(record) : ConditionState::Shown;
}

}  // namespace

void ControlObject::SetPosition(int column, int row) {
    bounds_.column = column;
    bounds_.row = row;
}

void ControlObject::SetDimensions(int width, int height) {
    bounds_.width = width;
    bounds_.height = height;
}

void ControlObject::SetAttributes(uint8_t foreground, uint8_t background) {
    if (foreground) foreground_ = foreground;
    if (background) background_ = background;
}

bool ControlObject::IsEnabled() const { return StateOf(record_) == ConditionState::Shown; }

bool ControlObject::IsVisible() const {
    const ConditionState state = StateOf(record_);
    return state == ConditionState::Shown || state == ConditionState::GreyedOut;
}

bool ControlObject::CountDownToRefresh() {
    if (record_.RefreshCount() == 0 || --refreshCountDown_ != 0) return false;
    refreshCountDown_ = record_.RefreshCount();
    return true;
}

TextCursor::TextCursor() : wasVisible_(gST->ConOut && gST->ConOut->Mode->CursorVisible) {}

TextCursor::~TextCursor() {
    if (gST->ConOut) gST->ConOut->EnableCursor(gST->ConOut, wasVisible_);
}

void TextCursor::Place(int column, int row, uint8_t attribute, bool visible) const {
    auto* console = gST->ConOut;
    if (!console) return;
    console->SetAttribute(console, attribute);
    console->SetCursorPosition(console, column, row);
    console->EnableCursor(console, visible);
}
