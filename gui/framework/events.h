// The events that travel through the view tree.
#pragma once

#include <cstdint>

#include "uefi/vendor/key_action.h"

class CView;

// Codes for DeliverEvent, PostEvent and BroadcastEvent.
enum class ViewEvent : uint32_t {
    OrderChanged = 3,
    NavigateLeft = 0x9006,
    NavigateRight = 0x9007,
    NavigateUp = 0x9008,
    NavigateDown = 0x9009,
    RevealFocus = 0x900C,
    Tab = 0x900D,
    Collapse = 0x900E,
    Expand = 0x900F,
    PageUp = 0x9010,
    PageDown = 0x9011,
    Home = 0x9012,
    End = 0x9013,
    FocusGained = 0x10001,
    FocusLost = 0x10002,
    Hover = 0x10003,
    Leave = 0x10004,
    DropDownClosed = 0x10009,
};

// The position is relative to the view that first received the event, also after it has climbed to an ancestor.
struct PointerEvent {
    int x = 0;
    int y = 0;
    CView* target = nullptr;  // The view under the pointer.
};

// A listener is told when its mask shares a bit with the one sent.
using ChangeMask = uint32_t;
inline constexpr ChangeMask kXChanged = 1;
inline constexpr ChangeMask kYChanged = 2;
inline constexpr ChangeMask kWidthChanged = 4;
inline constexpr ChangeMask kHeightChanged = 8;
inline constexpr ChangeMask kContentInvalidated = 16;
// These two have no bit of their own. A scroll bar listens for y and relies on hearing of layout changes too.
inline constexpr ChangeMask kBroughtToFront = kContentInvalidated | kXChanged;
inline constexpr ChangeMask kLayoutChanged = kContentInvalidated | kYChanged;
