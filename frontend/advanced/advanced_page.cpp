#include "frontend/advanced/advanced_page.h"

#include <algorithm>

#include "frontend/advanced/advanced_style.h"
#include "frontend/advanced/monitor_panel.h"
#include "frontend/advanced/tabs.h"
#include "frontend/advanced/tree_map.h"
#include "frontend/bridge/engine_pages.h"
#include "frontend/dashboard/brisk_page.h"
#include "frontend/dialogs/save_review.h"
#include "frontend/fans/fan_page.h"
#include "frontend/header/faq_popover.h"
#include "frontend/header/language_popup.h"
#include "frontend/header/tooltip.h"
#include "frontend/pages/node_widgets.h"
#include "frontend/pages/page_manager.h"
#include "frontend/pages/run_time_text.h"
#include "frontend/pages/template_part.h"
#include "frontend/session/hot_keys.h"
#include "frontend/session/pointer.h"
#include "frontend/session/session.h"
#include "frontend/tools/date_time_panel.h"
#include "gui/framework/event_loop.h"
#include "gui/framework/text_label.h"
#include "gui/widgets/text_item.h"

namespace {

using Style = AdvancedStyle;
using enum WidgetKind;

// The start page and the board's other tabs. The rows of every other page are built when it is first opened.
constexpr uint16_t kPrebuiltForms[] = {kStartFormId,   10009, 10010, kFavouritesFormId,
                                       kMonitorFormId, 10015, 10017, 10018};
// Those whose rows are built before the first picture: the page that it shows, and My Favorites, whose tab expects
// its rows. The others follow while the user looks at it.
constexpr uint16_t kFormsBuiltAtEntry[] = {kStartFormId, kFavouritesFormId};
size_t gPrebuiltFormsDone = 0;

// Builds the tab's rows unless it has them already. Gives whether it did.
bool PrebuildTab(uint16_t formId) {
    const PageRecord* page = FindPageByKey(formId);
    if (!page || FindTabNode(page->number)) return false;
    BuildPageItemList(page->number, page->number + 1);
    return true;
}

// Builds the rows of the next prebuilt tab that has none yet. False once all have them.
bool PrebuildNextTab() {
    while (gPrebuiltFormsDone < std::size(kPrebuiltForms)) {
        if (PrebuildTab(kPrebuiltForms[gPrebuiltFormsDone++])) return true;
    }
    return false;
}

// While the user looks at the first page, the other tabs get their rows, and then the pages their widgets, one at a
// time.
bool PrepareNextTab() { return PrebuildNextTab() || PrepareNextPage(); }

void OnHotKeysButton(WidgetBinding&, NodeEvent event) {
    if (!FollowPointerWithTooltip(event, Str::HotKeysTooltip, TooltipOverflow::MoveLeft)) OnHelpKey();
}

void OnMonitorTick(WidgetBinding& panel, NodeEvent event) {
    // The work takes its time, so none is done while the user drags.
    if (event.action != NodeAction::Tick || IsPointerBusy()) return;
    RefreshMonitorValue(*panel.node);
    PrepareNextTab();
}

bool PrepareNextPageWhileIdle() { return !IsPointerBusy() && PrepareNextTab(); }

void OnBriskModeButton() {
    gModeFocus = gCurrentFocus;
    RefreshBriskMode();
}

constexpr PageTemplateRow HoverButton(Style parent, Style style, Str text, NodeHandler handler) {
    return TemplatePart(parent, Button, style, text, handler, ModelCode::HoverButton);
}

constexpr PageTemplateRow kAdvancedPage[] = {
    {.id = Style::Root, .kind = Page, .style = Style::Root, .model = ModelCode::AdvancedPage},
    TemplatePart(Style::Root, StateImage, Style::Background),
    TemplatePart(Style::Root, StateImage, Style::HeaderBand),
    TemplatePart(Style::Root, StateImage, Style::FooterBand),
    TemplatePart(Style::Root, StateImage, Style::Logo),
    TemplatePart(Style::Root, SetupRow, Style::Title),
    TemplatePart(Style::Title, TextItem, Style::TitleSetup, Str::SetupTitle),
    TemplatePart(Style::Title, StateImage, Style::TitleSeparator),
    TemplatePart(Style::Title, TextItem, Style::TitleMode, Str::AdvancedTile),
    TemplatePart(Style::Root, TextItem, Style::VersionLine, Str::VersionLine),

    TemplatePart(Style::Root, SetupPage, Style::SetupArea),
    TemplatePart(Style::SetupArea, HorizontalList, Style::TabBar),
    TemplatePart(Style::SetupArea, Page, Style::PageArea),
    TemplatePart(Style::SetupArea, StateImage, Style::HelpPanel),
    TemplatePart(Style::SetupArea, TextItem, Style::HelpLine, {}, {}, ModelCode::StaticText),

    TemplatePart(Style::Root, Page, Style::Header),
    TemplatePart(Style::Header, Page, Style::ClockHolder),
    TemplatePart(Style::ClockHolder, Clock, Style::Clock, {}, OpenDateTimePanel),
    TemplatePart(Style::Header, StateImage, Style::HeaderDivider),
    TemplatePart(Style::Header, HorizontalList, Style::HeaderButtons),
    HoverButton(Style::HeaderButtons, Style::LanguageButton, Str::LanguageButton, OnLanguageButton),
    HoverButton(Style::HeaderButtons, Style::FavouritesButton, Str::FavouritesButton, OnFavouritesButton),
    HoverButton(Style::HeaderButtons, Style::FanButton, Str::FanButton, OpenFanTuningPage),
    HoverButton(Style::HeaderButtons, Style::HotKeysButton, Str::HotKeysButton, OnHotKeysButton),

    TemplatePart(Style::Root, SetupRow, Style::Footer),
    TemplatePart(Style::Footer, Button, Style::FooterButton, Str::LastModifiedButton, OpenChangeLogPopup),
    TemplatePart(Style::Footer, StateImage, Style::FooterDivider),
    TemplatePart(Style::Footer, Button, Style::FooterButton, Str::BriskModeButton, OnBriskModeButton),
    TemplatePart(Style::Footer, StateImage, Style::FooterDivider),
    HoverButton(Style::Footer, Style::FaqButton, Str::FaqButton, OnFaqButton),

    TemplatePart(Style::Root, Page, Style::Monitor, {}, OnMonitorTick, ModelCode::Monitor),
    TemplatePart(Style::Monitor, StateImage, Style::MonitorPanel),
    TemplatePart(Style::Monitor, SetupRow, Style::MonitorList),
    TemplatePart(Style::MonitorList, SetupRow, Style::MonitorTitleRow),
    TemplatePart(Style::MonitorTitleRow, StateImage, Style::MonitorIcon),
    TemplatePart(Style::MonitorTitleRow, TextItem, Style::MonitorTitle, Str::HardwareMonitor),
};

void BuildAdvancedTabPage() {
    if (gOmitHeaderImage) {
        BuildPage(gAdvancedPage, DeleteTemplateRows(kAdvancedPage, Style::Logo), AdvancedPageStyles());
    } else {
        BuildPage(gAdvancedPage, kAdvancedPage, AdvancedPageStyles());
    }
    // It has no handler, but reports which row has the focus.
    FindNodeByClass(gAdvancedPage, Style::SetupArea)->selectable = true;
}

// It follows the focus from row to row. It stands beside the tab pages, whose rows a search of the whole page would go
// through first.
PageNode* FindHelpLine() {
    PageNode* area = FindNodeById(gAdvancedPage, Style::SetupArea);
    if (!area) return nullptr;
    const auto line =
        std::ranges::find_if(area->children, [](const auto& child) { return child->id == Style::HelpLine; });
    return line == area->children.end() ? nullptr : line->get();
}

}  // namespace

void EnterAdvancedModeTabs() {
    BuildAdvancedTabPage();
    BuildTabBar();
    BuildFaqPopover();
    BuildMonitorPanel();
    // The frame gets its widgets before it has pages, so that the first picture waits for one page only.
    CreateNodeWidgets(*gAdvancedPage);
    for (const uint16_t formId : kFormsBuiltAtEntry) PrebuildTab(formId);
    gPrebuiltFormsDone = 0;
    GetEventLoop().SetIdleWork(PrepareNextPageWhileIdle);
}

void ShowStartTab() {
    gCurrentPage = gAdvancedPage;
    ShowAdvancedPageOnTab(kStartFormId);
    // A form set that another driver asks for by its GUID has no tab.
    if (!TopLevelPages().empty()) return;
    const auto first = std::ranges::find_if(gPageList, &PageRecord::IsLive);
    if (first != gPageList.end()) SwitchToTab(first->number);
}

void ShowHelpLine(std::u16string_view text) {
    if (PageNode* line = FindHelpLine()) ShowNodeText(*line, text);
}

void PrepareHelpLine(std::u16string_view text) {
    PageNode* line = FindHelpLine();
    if (line && line->widget) line->WidgetAs<CTextItem>()->GetLabel().PrepareText(text);
}

void OnModeSwitchKey() {
    if (!gShownPage) return;
    if (gShownPage == gAdvancedPage) {
        OnBriskModeButton();
    } else if (gShownPage == gBriskPage) {
        gCurrentFocus = gModeFocus;
        LeaveBriskMode();
    }
}
