// The scrolling part of the text screen into which drivers print during POST.
#pragma once

#include <string_view>

#include "engine/text/screen.h"

struct PostMessageArea {
    int left = 0;
    int top = 0;
    int right = kWideScreenColumns;
    int bottom = kWideScreenRows;
    int cursorColumn = 0;
    int cursorRow = 0;
    /// Set once the area has its place below the logo; until then messages are kept but not shown.
    bool fixed = false;
};

extern PostMessageArea gPostArea;
/// The colours of POST messages.
extern uint8_t gTextAttribute;

/// Back to the top left corner of an 80 x 24 area.
void ResetPostMessageArea();
/// The first call moves the messages so far down to the row; every call shows them.
void SetPostMessageArea(int firstRow);
void ScrollPostMessageArea();
/// With wrap, the text is a line of its own; without, the cursor stays behind it.
EFI_STATUS PrintPostMessageLine(std::u16string_view text, bool wrap);
