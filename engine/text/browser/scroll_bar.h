// The scroll bar in the column to the right of the browser's control list.
#pragma once

#include "engine/text/controls/control_object.h"

/// Heights in rows, of the controls that are not hidden.
struct ScrollState {
    int total;
    int beforeFirst;  ///< Above the first control of the window.
    int beforeLast;   ///< Above its last one.
    bool atEnd;
};

void DrawFrameScrollBar(const CellRect& frame, const ScrollState& state);
void EraseFrameScrollBar(const CellRect& frame);
