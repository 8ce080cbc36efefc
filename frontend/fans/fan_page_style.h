// The parts of the fan tuning page, and how they look.
#pragma once

#include "gui/framework/style.h"

enum class FanStyle : uint32_t {
    Root = 0xA800,
    Dimmer,
    Band,
    Plot,
    LockedPlot,
    Title,
    Help,
    Side,
    OptimizeAll,
    SideRule,
    FanList,
    FanButton,
    Divider,
    SwitchRow,
    Switch,
    Charts,
    Chart,
    Point,
    Controls,
    ModeRow,
    Rail,
    Standard,
    Silent,
    Turbo,
    Manual,
    FullSpeed,
    FanOffBox,
    FanOffLabel,
    Actions,
    Undo,
    Apply,
    Exit,
};

inline constexpr int kFanButtonHeight = 35;

StyleTable FanPageStyles();
