// The parts of the dashboard, and how they look.
#pragma once

#include "gui/framework/style.h"

// A value serves both as the key into the style table and as the class by which FindNodeByClass
// finds a node. The values count up from Root, so an entry put in the middle renumbers those after
// it.
enum class BriskStyle : uint32_t {
    Root = 0xB800,
    Content,
    Background,
    HeaderBand,
    FooterBand,
    Logo,
    Title,
    TitleSetup,
    TitleSeparator,
    TitleMode,
    LowerTraces,
    UpperTraces,

    Header,
    ClockHolder,
    Clock,
    HeaderDivider,
    HeaderButtons,
    LanguageButton,

    // Texts that several panels use
    ColumnTitle,
    // RewriteFixedTexts recognises the lines it has to write again by this class, LineValue and
    // DeviceLine.
    ColumnLine,
    LabelledLine,
    LineLabel,
    LineValue,

    InformationBand,
    Information,
    TemperatureColumn,
    TemperatureTitle,
    TemperatureHistory,
    TemperatureValue,
    VoltageColumn,
    ReadingTitle,
    ReadingValue,

    DeviceBand,
    Modules,
    DeviceTitle,
    DeviceLine,
    Storage,
    StorageList,
    MemoryProfile,
    MemoryProfileTitle,
    MemoryProfileSelector,
    MemoryProfileText,

    FanBand,
    FanListTitle,
    FanList,
    FanRows,
    FanRow,
    FanIcon,
    FanName,
    FanSpeed,
    PreviewTitle,
    PreviewFrame,
    Preview,
    FanButton,

    SideColumn,
    TuningPanel,
    TuningBars,
    TuningDial,
    TuningTitle,
    TuningHelp,
    QuietLabel,
    PerformanceLabel,
    EnergyLabel,
    ModeButton,
    PreviousMode,
    NextMode,
    TuningRule,
    BootPanel,
    BootTitle,
    BootHelp,
    SwitchAll,
    BootList,
    FloppyItem,
    DiskItem,
    CdItem,
    UsbItem,
    PcCardItem,
    NetworkItem,
    OtherItem,
    BootMenuPanel,
    BootMenuRule,
    BootMenuButton,

    Footer,
    FooterButton,
    FooterDivider,
    FaqButton,
};

// The two forms of the side column, in design pixels.
inline constexpr int kTuningPanelHeight = 228;
// Leaves a gap of 2 below the tuning panel.
inline constexpr int kBootPanelY = 230;
// Ends at 230 + 311 = 541, where BootMenuPanel begins.
inline constexpr int kBootPanelHeight = 311;
// The list starts at 66 in its panel and fills it: 66 + 245 = 311. Four tiles need 4 * 54 + 3 * 6
// = 234.
inline constexpr int kBootListHeight = 245;
// The same lower edge as in the normal form, counted from the top of the column.
inline constexpr int kExpandedBootPanelHeight = 541;
inline constexpr int kExpandedBootListHeight = 473;

// The plot of the fan curve's preview.
inline constexpr int kPreviewTop = 13;
// With the plot's left offset of 17 this ends at 253, inside the frame's 270.
inline constexpr int kPreviewWidth = 236;
inline constexpr int kPreviewHeight = 143;

StyleTable BriskStyles();
