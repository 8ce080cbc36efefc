/*
 * Lays out the BRISK Mode dashboard as a table of template rows, turns it into a node tree and
 * moves the user between it and Advanced Mode. EnterBriskMode resets the panels' state and builds
 * the tree, RefreshBriskMode fills and shows it, and LeaveBriskMode stores the edits before the
 * other page appears. Nodes are found by style class under gBriskPage, so the page has to be built
 * before its panels are touched. The board, module and storage lines are appended after the
 * template and carry a number from which their text can be produced again.
 */
#include "frontend/dashboard/brisk_page.h"

#include "frontend/board_info/board_info.h"
#include "frontend/board_info/cached_settings.h"
#include "frontend/board_info/storage_ports.h"
#include "frontend/board_info/tuning_mode.h"
#include "frontend/dashboard/boot_priority.h"
#include "frontend/dashboard/brisk_parts.h"
#include "frontend/dashboard/memory_profile.h"
#include "frontend/dashboard/readings.h"
#include "frontend/dashboard/tuning_carousel.h"
#include "frontend/fans/fan_page.h"
#include "frontend/fans/fan_profiles.h"
#include "frontend/header/faq_popover.h"
#include "frontend/header/language_popup.h"
#include "frontend/pages/node_widgets.h"
#include "frontend/pages/page_manager.h"
#include "frontend/session/hot_keys.h"
#include "frontend/session/session.h"
#include "frontend/tools/boot_menu.h"
#include "frontend/tools/date_time_panel.h"
#include "gui/widgets/animated_image.h"
#include "resources/picture_ids.h"

// Null until BuildBriskModePage has run. RewriteFixedTexts, RefreshBriskMode and OnBootMenuKey do
// nothing before that.
PageNode* gBriskPage = nullptr;

namespace {

using Style = BriskStyle;
using enum WidgetKind;

// Frame numbers wrap around at this count: frame 30 shows the picture whose id is the first one's
// plus 2.
constexpr uint64_t kTraceFrames = 28;

// Ties an animated node to the first picture of its set. The picture for a frame is found by
// adding to this id, so the ids of a set must stay consecutive and in playing order.
struct Traces {
    Style style;
    Picture first;
};
constexpr Traces kTraces[] = {{Style::LowerTraces, Picture::LowerTraces}, {Style::UpperTraces, Picture::UpperTraces}};

// Each Part names its parent's class, its widget kind and its own class, then optionally a text, a
// handler and a model. A parent stands above its children. Classes such as DeviceTitle,
// FooterButton and FooterDivider occur more than once, and a lookup by class finds only the first
// of them. Modules, StorageList, FanRows and VoltageColumn are completed in code, by
// AppendFixedTexts and BuildReadingRows.
constexpr PageTemplateRow kBriskTemplate[] = {
    {.id = Style::Root,
     .kind = Page,
     .style = Style::Root,
     .handler = OnBriskMonitorTick,
     .model = ModelCode::DashboardPage},
    Part(Style::Root, Page, Style::Content),
    Part(Style::Content, StateImage, Style::Background),
    Part(Style::Content, StateImage, Style::HeaderBand),
    Part(Style::Content, StateImage, Style::FooterBand),
    Part(Style::Content, StateImage, Style::Logo),
    Part(Style::Content, SetupRow, Style::Title),
    Part(Style::Title, TextItem, Style::TitleSetup, Str::SetupTitle),
    Part(Style::Title, StateImage, Style::TitleSeparator),
    Part(Style::Title, TextItem, Style::TitleMode, Str::BriskModeTitle),
    Part(Style::Content, AnimatedImage, Style::LowerTraces),
    Part(Style::Content, AnimatedImage, Style::UpperTraces),

    Part(Style::Content, Page, Style::Header),
    Part(Style::Header, Page, Style::ClockHolder),
    Part(Style::ClockHolder, Clock, Style::Clock, {}, OpenDateTimePanel),
    Part(Style::Header, StateImage, Style::HeaderDivider),
    Part(Style::Header, HorizontalList, Style::HeaderButtons),
    Part(Style::HeaderButtons, Button, Style::LanguageButton, Str::LanguageButton, OnLanguageButton,
         ModelCode::HoverButton),

    Part(Style::Content, Page, Style::InformationBand),
    Part(Style::InformationBand, SetupRow, Style::Information),
    Part(Style::Information, TextItem, Style::ColumnTitle, Str::InformationTitle),
    Part(Style::InformationBand, SetupRow, Style::TemperatureColumn),
    Part(Style::TemperatureColumn, TextItem, Style::TemperatureTitle, Str::CpuTemperatureTitle),
    Part(Style::TemperatureColumn, CurveThumbnail, Style::TemperatureHistory),
    Part(Style::TemperatureHistory, TextItem, Style::TemperatureValue, Str::NotAvailable),
    Part(Style::InformationBand, SetupRow, Style::VoltageColumn),

    Part(Style::Content, Page, Style::DeviceBand),
    Part(Style::DeviceBand, SetupRow, Style::Modules),
    Part(Style::Modules, TextItem, Style::DeviceTitle, Str::DramStatusTitle),
    Part(Style::DeviceBand, SetupRow, Style::Storage),
    Part(Style::Storage, TextItem, Style::DeviceTitle, Str::SataInformationTitle),
    Part(Style::Storage, VerticalList, Style::StorageList),
    Part(Style::DeviceBand, SetupRow, Style::MemoryProfile),
    Part(Style::MemoryProfile, TextItem, Style::MemoryProfileTitle, Str::MemoryProfileTitle),
    Part(Style::MemoryProfile, ComboBox, Style::MemoryProfileSelector, {}, OnMemoryProfileCommit, ModelCode::Selector),
    Part(Style::MemoryProfile, TextItem, Style::MemoryProfileText, Str::MemoryProfileDisabled),

    Part(Style::Content, Page, Style::FanBand),
    Part(Style::FanBand, TextItem, Style::FanListTitle, Str::FanProfileTitle),
    Part(Style::FanBand, VerticalList, Style::FanList),
    Part(Style::FanList, SetupRow, Style::FanRows),
    Part(Style::FanBand, TextItem, Style::PreviewTitle, Str::CpuFan),
    Part(Style::FanBand, StateImage, Style::PreviewFrame),
    Part(Style::FanBand, CurveThumbnail, Style::Preview),
    Part(Style::FanBand, Button, Style::FanButton, Str::DashboardFanButton, OpenFanTuningPage, ModelCode::HoverButton),

    Part(Style::Content, Page, Style::SideColumn),
    Part(Style::SideColumn, Page, Style::TuningPanel),
    Part(Style::TuningPanel, TextItem, Style::TuningTitle, Str::TuningTitle),
    Part(Style::TuningPanel, TextItem, Style::TuningHelp, Str::TuningHelp),
    Part(Style::TuningPanel, TextItem, Style::QuietLabel, Str::TuningQuiet),
    Part(Style::TuningPanel, TextItem, Style::PerformanceLabel, Str::TuningPerformance),
    Part(Style::TuningPanel, TextItem, Style::EnergyLabel, Str::TuningEnergySaving),
    Part(Style::TuningPanel, TransitionImage, Style::TuningBars, {}, OnTuningNext),
    Part(Style::TuningPanel, TransitionImage, Style::TuningDial, {}, OnTuningNext),
    Part(Style::TuningPanel, Button, Style::ModeButton, Str::NormalMode, OnTuningNext),
    Part(Style::TuningPanel, Button, Style::PreviousMode, {}, OnTuningPrevious, ModelCode::ArrowButton),
    Part(Style::TuningPanel, Button, Style::NextMode, {}, OnTuningNext, ModelCode::ArrowButton),
    Part(Style::TuningPanel, StateImage, Style::TuningRule),
    Part(Style::SideColumn, Page, Style::BootPanel),
    Part(Style::BootPanel, TextItem, Style::BootTitle, Str::DashboardBootTitle),
    Part(Style::BootPanel, TextItem, Style::BootHelp, Str::DashboardBootHelp),
    Part(Style::BootPanel, Button, Style::SwitchAll, Str::SwitchAll, OnSwitchAll),
    Part(Style::BootPanel, ScrollList, Style::BootList, {}, OnBootPriorityList, ModelCode::BootOrderWindow),
    Part(Style::SideColumn, Page, Style::BootMenuPanel),
    Part(Style::BootMenuPanel, StateImage, Style::BootMenuRule),
    Part(Style::BootMenuPanel, Button, Style::BootMenuButton, Str::BootMenuButton, OpenBootMenu),

    Part(Style::Content, SetupRow, Style::Footer),
    Part(Style::Footer, Button, Style::FooterButton, Str::DefaultsButton, OnLoadDefaultsKey),
    Part(Style::Footer, StateImage, Style::FooterDivider),
    Part(Style::Footer, Button, Style::FooterButton, Str::SaveAndExitButton, OnSaveReviewKey),
    Part(Style::Footer, StateImage, Style::FooterDivider),
    Part(Style::Footer, Button, Style::FooterButton, Str::AdvancedModeButton, LeaveBriskMode),
    Part(Style::Footer, StateImage, Style::FooterDivider),
    Part(Style::Footer, Button, Style::FaqButton, Str::FaqButton, OnFaqButton, ModelCode::HoverButton),
};

// Each line keeps in its payload's number what it shows, so that a change of language can write it again.
std::optional<std::u16string> FixedText(const PageNode& line) {
    // The number is a module slot, a storage port or an InfoItem. Module and storage lines share
    // the class DeviceLine, so the parent's class tells which it is. An empty result leaves the
    // line with its text id, which AppendBriskText sets to NotAvailable.
    const uint32_t which = line.model.payload.number;
    if (line.parent->style == Style::Modules) return GetDimmTexts(which);
    if (line.parent->style == Style::StorageList) return GetStorageText(which);
    const auto info = GetInfoItemText(static_cast<InfoItem>(which));
    return info ? std::optional{info->text} : std::nullopt;
}

// The number has to be stored before FixedText is called, as FixedText reads it back from the
// node. It also reads the node's parent, so the line must already be in the tree.
void AppendFixedText(PageNode& parent, Style style, uint32_t which) {
    PageNode& line = AppendBriskText(parent, style);
    line.model.payload.number = which;
    line.model.payload.text = FixedText(line);
}

// For lines whose parent is neither Modules nor StorageList, since FixedText takes the number for
// an InfoItem only there.
void AppendInformation(PageNode& parent, Style style, InfoItem item) {
    AppendFixedText(parent, style, static_cast<uint32_t>(item));
}

// The label is an item of its own, so that it follows a change of language.
void AppendLabelledInformation(PageNode& parent, Str label, InfoItem item) {
    // The label and the value sit side by side in a row of their own: 66 and 160 wide, they fill
    // its 226 exactly.
    PageNode& line = AppendNode(parent, {.kind = SetupRow, .style = Style::LabelledLine});
    AppendBriskText(line, Style::LineLabel, label);
    AppendInformation(line, Style::LineValue, item);
}

// Works on the nodes that BuildPage has made. The order of the calls is the order of the lines on
// the screen.
void AppendFixedTexts() {
    PageNode& information = BriskNode(Style::Information);
    AppendInformation(information, Style::ColumnLine, InfoItem::BoardAndVersion);
    AppendInformation(information, Style::ColumnLine, InfoItem::CpuName);
    AppendLabelledInformation(information, Str::CpuSpeedLabel, InfoItem::CpuClock);
    AppendLabelledInformation(information, Str::MemoryLabel, InfoItem::MemorySizeAndClock);

    // Every slot gets a line, even when no text comes back for it, so a line's place always
    // matches its slot number.
    for (uint32_t slot = 0; slot < kMemoryModuleCount; ++slot) {
        AppendFixedText(BriskNode(Style::Modules), Style::DeviceLine, slot);
    }

    // With this setting the storage list stays empty below its title; without a cached setup the
    // list is filled. The return skips the rest of the function, so anything to be shown
    // regardless of it belongs above.
    if (const SetupVariable* setup = FindCachedSetup(); setup && setup->hideStorageList == 1) return;
    for (uint32_t port = 0; port < kStoragePortCount; ++port) {
        AppendFixedText(BriskNode(Style::StorageList), Style::DeviceLine, port);
    }
}

// The chart attributes go into the table before the page is built from it. The table is applied
// once more at the end because the information lines and reading rows are appended after BuildPage
// and need their styles too.
void BuildBriskModePage() {
    StyleTable styles = BriskStyles();
    PrepareChartStyles(styles);
    // Only the Logo row is left out; the rest of the template is the same in both cases.
    if (gOmitHeaderImage) {
        BuildPage(gBriskPage, DeleteTemplateRows(kBriskTemplate, Style::Logo), styles);
    } else {
        BuildPage(gBriskPage, kBriskTemplate, styles);
    }
    AppendFixedTexts();
    BuildReadingRows();
    ApplyStyleTable(*gBriskPage, styles);
}

// May give null when the node has no such widget, so both callers test the result.
CAnimatedImage* TracesImage(const Traces& traces) { return BriskNode(traces.style).WidgetAs<CAnimatedImage>(); }

// Moves both sets of traces to the same frame, so that they stay in step whichever image the tick
// came from.
void OnBriskBackgroundFrame(uint64_t frame) {
    for (const Traces& traces : kTraces) {
        const auto picture = static_cast<uint16_t>(static_cast<uint16_t>(traces.first) + frame % kTraceFrames);
        if (CAnimatedImage* image = TracesImage(traces)) image->SetFixedImage(picture);
    }
}

// Both starting and stopping first put the traces back to frame 0, so the animation begins from
// the same pictures each time.
void RunBackgroundAnimation(bool run) {
    OnBriskBackgroundFrame(0);
    for (const Traces& traces : kTraces) {
        CAnimatedImage* image = TracesImage(traces);
        if (!image) continue;
        // One image drives both sets, because the callback already updates them together. A
        // callback on the second image as well would do the same work twice.
        if (traces.style == Style::LowerTraces) image->SetTickCallback(OnBriskBackgroundFrame);
        image->SetRotates(false);
        image->SetAnimatedImageSpeed(AnimationSpeed::Background);
        image->RunAnimatedImage(run);
    }
}

}  // namespace

// Clears what the panels remember from before and then builds the page, without showing it;
// RefreshBriskMode does that. The OC settings are forgotten before the tuning mode is synchronised
// with them.
void EnterBriskMode() {
    ForgetOcSettings();
    SyncTuningModeWithOcSettings();
    ResetTuningCarousel();
    ResetBootPriorityPanel();
    BuildBriskModePage();
}

void RewriteFixedTexts() {
    if (!gBriskPage) return;
    ForEachNode(*gBriskPage, [](PageNode& node) {
        // These are the classes that AppendFixedText is called with. A new class passed to it must
        // be added here, or its lines keep the old language; a class without a stored number must
        // not be, as FixedText would misread it.
        const bool fixed =
            node.style == Style::ColumnLine || node.style == Style::LineValue || node.style == Style::DeviceLine;
        if (!fixed) return;
        node.model.payload.text = FixedText(node);
        // Only marks the line; the drawing is left to whoever shows the page next.
        node.RaiseDirty(DirtyLevel::Texts);
    });
}

// The boot items are built before the page is entered and shown after it. TakeAllReadings must
// come before UpdateFanAnimations, which decides from the stored speeds whether a fan turns; in
// the other order the fans would stand still on the first visit, as the speeds start at zero.
void RefreshBriskMode() {
    if (!gBriskPage) return;
    BuildBootPriorityItems();
    // False keeps the profile that the board reports; ReloadDashboardAfterDefaults passes true.
    RefreshMemoryProfileSelector(false);
    SyncTuningModeWithOcSettings();
    ReadTuningMode();

    UpdateNodeTexts(*gBriskPage);
    gBriskPage->RaiseDirty(DirtyLevel::Content);
    EnterPage(gBriskPage);
    ShowBootPriorityItems();

    BuildVentoProfiles();
    RefreshFanThumbnail();
    TakeAllReadings();
    UpdateFanAnimations(true);
    UpdateTuningCarousel();
    RunBackgroundAnimation(true);
}

// Stores the edits first and releases the boot items last, so the dragged order is still there
// when StoreBootOrder runs. Both kinds of animation are stopped, as their images belong to a page
// that is no longer shown.
void LeaveBriskMode() {
    UpdateFanAnimations(false);
    StoreDashboardEdits();

    // Returns to the item that had the focus in Advanced Mode, or to the page itself when none is
    // remembered.
    gCurrentFocus = gAdvancedFocus ? gAdvancedFocus : &gAdvancedPage->model;
    ShowPage(gAdvancedPage, gCurrentFocus);
    if (gCurrentTabPage) RedrawNodeTree(*gCurrentTabPage);
    gAdvancedPage->RaiseDirty(DirtyLevel::Content);
    gCurrentPage = gAdvancedPage;

    RunBackgroundAnimation(false);
    ReleaseBootPriorityItems();
}

// The memory profile is not stored here, because OnMemoryProfileCommit hands it to the board as
// soon as it is chosen.
void StoreDashboardEdits() {
    StoreBootOrder();
    SetTuningMode(ChosenTuningMode());
}

// Needs a built page. Unlike RefreshBriskMode it takes no readings and leaves the animations
// alone, and it puts the focus back on the page itself.
void ReloadDashboardAfterDefaults() {
    RefreshMemoryProfileSelector(true);
    SyncTuningModeWithOcSettings();
    ReadTuningMode();
    UpdateTuningCarousel();
    BuildBootPriorityItems();
    BuildVentoProfiles();
    RefreshFanThumbnail();
    gBriskPage->RaiseDirty(DirtyLevel::Content);
    ShowPage(gBriskPage, &gBriskPage->model);
    ShowBootPriorityItems();
}

void OnBootMenuKey() {
    // The first test matters while neither page pointer is set: two null pointers would compare
    // equal and open the menu.
    if (gBriskPage && gShownPage == gBriskPage) OpenBootMenu();
}
