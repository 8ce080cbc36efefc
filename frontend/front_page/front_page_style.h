// The style classes of the front page and its two panels, and the table that gives them their looks.
#pragma once

#include "gui/framework/style.h"

enum class FrontStyle : uint32_t {
    Root = 0x100,
    Background,
    Logo,
    Title,
    FooterLine,

    Tiles,
    AdvancedTile,
    ContinueTile,
    ShellTile,
    BootPriorityTile,
    BootMenuTile,

    PanelButton,
    HeadingHint,
    Heading,
    BootOrderList,
    FloppyOption,
    DiskOption,
    DiscOption,
    UsbOption,
    EntryList,
    Entry,
};

StyleTable FrontPageStyles();
