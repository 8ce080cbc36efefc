// The style classes of the tree map, and the table that gives them their looks.
#pragma once

#include "gui/framework/style.h"

enum class TreeMapStyle : uint32_t {
    Root = 0x9800,
    Background,
    HeaderBand,
    Logo,
    Title,
    ShortcutTitle,

    TabColumn,
    Tabs,
    Tab,
    Trees,
    Tree,
    Item,
    LinkItem,

    TreeButtons,
    PageUp,
    PageDown,
    ExpandAll,
    CollapseAll,
    ToggleLabel,

    ShortcutArea,
    Shortcuts,
    Shortcut,

    Buttons,
    RecoverButton,
    DeleteButton,
    ExitButton,
    HelpPanel,
    HelpLine,
    KeyHints,
};

StyleTable TreeMapStyles();
