// How a page of the text-mode browser divides the screen.
#pragma once

#include <span>

#include "engine/text/controls/control_object.h"

/// In the order in which they are offered an action.
enum class FrameKind : uint32_t { ControlList = 0, Title = 1, Help = 2, Legend = 3, Tabs = 4, Bottom = 5 };

struct FrameLayoutRow {
    FrameKind kind;
    CellRect bounds;
    uint8_t foreground;
    uint8_t background;
    bool visible = true;
    /// Cells of border inside the frame.
    int inset = 0;
};

/// Cells between the left edge of a frame and its controls.
constexpr int kFrameMargin = 2;
/// Cells that a control leaves free behind its value.
constexpr int kValueMargin = 2;

struct TextLayout {
    /// From a control's column to its value.
    int labelWidth;
    /// In drawing order.
    std::span<const FrameLayoutRow> frames;
};

/// For 80 columns, until SetTextLayoutMetrics finds 100.
const TextLayout& CurrentTextLayout();
