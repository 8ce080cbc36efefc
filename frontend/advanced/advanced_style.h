// The style classes of Advanced Mode's frame and of its rows, and the tables that give them their looks.
#pragma once

#include "gui/framework/style.h"

enum class AdvancedStyle : uint32_t {
    Root = 0x7800,
    Background,
    HeaderBand,
    FooterBand,
    Logo,
    Title,
    TitleSetup,
    TitleSeparator,
    TitleMode,
    VersionLine,

    SetupArea,
    TabBar,
    Tab,
    PageArea,
    HelpPanel,
    HelpLine,

    Header,
    ClockHolder,
    Clock,
    HeaderDivider,
    HeaderButtons,
    LanguageButton,
    FavouritesButton,
    FanButton,
    HotKeysButton,

    Footer,
    FooterButton,
    FaqButton,
    FooterDivider,

    Monitor,
    MonitorPanel,
    MonitorList,
    MonitorTitleRow,
    MonitorIcon,
    MonitorTitle,
    GroupTitle,
    GroupRule,
    ReadingLine,
    Reading,
    ReadingLabel,
    ReadingValue,
};

// These add to the classes of RowStyle, in the same table.
enum class PageStyle : uint32_t {
    Page = 0x7900,
    Frame,
    RowList,

    TextRow,
    PickerRow,
    LinkRow,
    LinkArrow,
    BackArrow,
    BackButton,
    Separator,

    // What a memory module says of itself needs a wide column.
    ModulePrompt,
    ModuleValue,

    // What a sensor measures: read-only, but no reason to look disabled.
    SensorPrompt,
    SensorValue,

    // Prompts that leave room for live values
    PromptBesideOneColumn,
    PromptBesideTwoColumns,
    PromptBesideThreeColumns,
    PromptBesideFourColumns,
    LiveColumn,
};

StyleTable AdvancedPageStyles();
StyleTable RowStyles();
