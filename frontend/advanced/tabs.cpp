#include "frontend/advanced/tabs.h"

#include <unordered_map>
#include <utility>

#include "engine/values/changes.h"
#include "frontend/advanced/advanced_page.h"
#include "frontend/advanced/advanced_style.h"
#include "frontend/advanced/favourites.h"
#include "frontend/advanced/page_rows.h"
#include "frontend/board_info/board_info.h"
#include "frontend/bridge/display_texts.h"
#include "frontend/bridge/engine_pages.h"
#include "frontend/bridge/engine_rows.h"
#include "frontend/bridge/shown_state.h"
#include "frontend/pages/node_widgets.h"
#include "frontend/pages/page_manager.h"
#include "frontend/pages/page_template.h"
#include "frontend/pages/row_window.h"
#include "gui/framework/deferred_updates.h"
#include "gui/framework/event_loop.h"
#include "gui/widgets/page_container.h"

uint16_t gLastFormId = kStartFormId;
bool gTreeNavigation = false;
uint8_t gTreeBackDepth = 0;
TreeStep gTreeBackStep = TreeStep::Forward;

namespace {

uint16_t gCurrentPageNumber = 0;  // It outlives the page's node, so that the engine can come back to it.
uint16_t gSelectedTabFormId = 0;
bool gSuppressTabAnimation = false;
// The input that the event loop had taken when the session loaded every store. Until it takes more, the stores hold
// what their drivers held a moment ago, before anything of them was shown.
std::optional<uint64_t> gInputAtLoad;

// The row that had the focus when the page on the screen was taken away, as a driver does to change its form.
struct LostRow {
    uint16_t formId;
    uint16_t key;
    uint16_t subKey;
};
std::optional<LostRow> gRestoreRowFocus;

// What each page's widgets were last bound to, while they live.
struct BoundPage {
    Weak<CWidget> widget;
    ShownState state;
};
std::unordered_map<const PageNode*, BoundPage> gBoundPages;

PageNode* TabBar() { return FindNodeByClass(gAdvancedPage, AdvancedStyle::TabBar); }

template <typename Match>
PageNode* FindChild(PageNode* parent, Match match) {
    if (!parent) return nullptr;
    for (const auto& child : parent->children) {
        if (match(child->model)) return child.get();
    }
    return nullptr;
}

PageNode* FindTabButton(uint16_t formId) {
    return FindChild(TabBar(), [=](const WidgetBinding& tab) { return tab.payload.tab.formId == formId; });
}

PageNode* FindOrBuildTabNode(uint16_t pageNumber) {
    if (!FindTabNode(pageNumber)) BuildPageItemList(pageNumber, pageNumber + 1);
    return FindTabNode(pageNumber);
}

// The tab of the page's top-level ancestor becomes the selected one, and will open this page from now on.
void SelectTabButton(const PageRecord& page) {
    PageNode* tab = FindTabButton(gTreeNavigation ? kFavouritesFormId : TopLevelAncestor(page).formId);
    if (!tab) return;
    tab->model.payload.tab.pageToOpen = page.number;
    gSelectedTabFormId = tab->model.payload.tab.formId;
    gAdvancedFocus = &tab->model;
    MarkSelectedTab(*TabBar(), gSelectedTabFormId);
}

void CountTreeStep() {
    if (!gTreeNavigation) return;
    const TreeStep step = std::exchange(gTreeBackStep, TreeStep::Forward);
    if (step == TreeStep::Forward) ++gTreeBackDepth;
    if (step == TreeStep::Back && gTreeBackDepth > 0) --gTreeBackDepth;
}

// Ends any slide or fade first, or its last step would undo this.
void ShowOnlyPage(const PageNode& shown) {
    for (const auto& page : PageArea()->children) {
        if (!page->widget) continue;
        page->WidgetAs<CPageContainer>()->FinishPageAnimation();
        if (page->View()->IsVisible() != (page.get() == &shown)) page->View()->SetVisible(page.get() == &shown);
    }
    shown.View()->BringToFront();
}

// The page's widgets are new, or bound anew.
void NoteBoundPage(PageNode& page) {
    if (!page.widget) return;
    std::vector<PageNode*> changing;
    gBoundPages[&page] = {page.widget, CurrentShownState(page, changing)};
    // The user goes from tab to tab and back.
    page.View()->SetPackWhenHidden(page.model.page && !HasParentPage(*page.model.page));
}

// Binds the page's widgets again, unless what they show is still what they would be bound to now: then only the rows
// that show what changes by themselves are refreshed.
void RefreshPageRows(PageNode& page) {
    SyncDynamicRows(page);
    if (!page.widget) {
        CreateHiddenPageWidgets(page);  // Shown when it has all its widgets.
        return NoteBoundPage(page);
    }
    std::vector<PageNode*> changing;
    const ShownState state = CurrentShownState(page, changing);
    const auto bound = gBoundPages.find(&page);
    const bool current =
        bound != gBoundPages.end() && bound->second.widget.Get() == page.widget.Get() && bound->second.state == state;
    const bool wasChanged = std::exchange(gPageChanged, true);
    if (current) {
        // The focus chain is made anew for the page that is shown.
        ForEachNode(page, [](PageNode& node) {
            if (node.widget) node.widget->RegisterFocus();
        });
        for (PageNode* node : changing) RedrawNodeTree(*node);
    } else {
        RedrawNodeTree(page);
    }
    gPageChanged = wasChanged;
    NoteBoundPage(page);
}

// A row list knows by itself where the focus was, unless its widgets are new.
PageNode* FindRememberedRow(PageNode& page) {
    const std::optional<LostRow> lost = std::exchange(gRestoreRowFocus, std::nullopt);
    if (lost && lost->formId == page.model.formId) return FindRow(page, lost->key, lost->subKey);
    const PageNode* body = FindPageBody(page);
    const size_t place = page.model.payload.number;  // Counted from 1.
    if (!body || body->View()->GetFocusLink() || place == 0 || place > body->children.size()) return nullptr;
    return body->children[place - 1].get();
}

void FocusPage(PageNode& page) {
    if (PageNode* row = FindRememberedRow(page); row && FocusRow(*row)) return;
    if (CView* view = CView::FindFirstFocusable(page.View()->GetFirstChild())) {
        GetEventLoop().SetFocusView(view);
    } else if (WidgetBinding* tab = SelectedTab()) {
        // With nothing else to hold it the tab keeps the focus, which must not open the page once more.
        gCurrentFocus = tab;
        const NodeHandler handler = std::exchange(tab->payload.handler, {});
        if (FocusedModel() != tab) GetEventLoop().SetFocusView(tab->node->View());
        tab->payload.handler = handler;
    }
}

void AnimateTabSwitch(PageNode& from, PageNode& to) {
    from.WidgetAs<CPageContainer>()->StartPageAnimation(PageMotion::FadeOut);
    to.WidgetAs<CPageContainer>()->StartPageAnimation(PageMotion::SlideIn);
    // Without this first step, the next frame would show the page in its final place.
    GetEventLoop().RunPhaseCallbacks(Phase::Animate);
}

void OnTabActivated(WidgetBinding& tab) {
    gTreeNavigation = false;
    OpenTab(tab);
}

// The row that a page's first showing gives the focus to: the one that holds its first focusable view.
const PageNode* FirstFocusedRow(PageNode& page) {
    const CView* focused = CView::FindFirstFocusable(page.View()->GetFirstChild());
    if (!focused) return nullptr;
    return FindChild(FindPageBody(page), [=](const WidgetBinding& row) {
        return row.code == ModelCode::Row && row.node->View() && row.node->View()->Holds(focused);
    });
}

}  // namespace

std::vector<PageRecord*> TopLevelPages() {
    std::vector<PageRecord*> pages;
    for (PageRecord& page : gPageList) {
        if (IsPageOffered(page) && !HasParentPage(page) && !(page.flags & PageFlag::kTopLevel)) pages.push_back(&page);
    }
    return pages;
}

bool HasParentPage(const PageRecord& page) {
    const PageRecord* parent = page.parent ? GetPageRecord(page.parent) : nullptr;
    return parent && parent->formId != kRootFormId;
}

const PageRecord& TopLevelAncestor(const PageRecord& page) {
    const PageRecord* ancestor = &page;
    // Forms that link to each other can be each other's parents.
    for (size_t steps = gPageList.size(); steps > 0 && HasParentPage(*ancestor); --steps) {
        ancestor = GetPageRecord(ancestor->parent);
    }
    return *ancestor;
}

PageNode& AppendTabButton(PageNode& parent, const PageRecord& page, NodeId style, NodeHandler handler) {
    PageNode& tab = AppendNode(
        parent, {.kind = WidgetKind::Button, .style = style, .handler = handler, .model = ModelCode::TabButton});
    const FormSetRecord* formSet = GetFormSet(page);
    tab.model.payload.tab = {page.formId, formSet ? formSet->guid : EFI_GUID{}, page.number};
    tab.model.pageNumber = page.number;
    return tab;
}

void NoteStoresLoaded() { gInputAtLoad = GetEventLoop().GetInputCount(); }

void BuildTabBar() {
    gRestoreRowFocus.reset();
    gTreeNavigation = false;
    gTreeBackDepth = 0;
    gTreeBackStep = TreeStep::Forward;
    PageNode& bar = *TabBar();
    for (const PageRecord* page : TopLevelPages()) {
        AppendTabButton(bar, *page, AdvancedStyle::Tab,
                        page->formId == kFavouritesFormId ? OpenFavouritesTab : OnTabActivated);
    }
    ApplyStyleTable(bar, AdvancedPageStyles());
}

PageNode* PageArea() { return FindNodeByClass(gAdvancedPage, AdvancedStyle::PageArea); }

bool PrepareNextPage() {
    if (!gAdvancedPage || !gAdvancedPage->widget) return false;
    PageNode* page = FindChild(PageArea(), [](const WidgetBinding& model) { return !model.node->widget; });
    if (!page) return false;
    if (page->model.formId == kFavouritesFormId) BuildChangedFavouriteRows(*page);
    CreateHiddenPageWidgets(*page);
    NoteBoundPage(*page);
    // Its first showing then finds the glyphs of its texts made, and of the help of the row that takes the focus.
    CView* view = page->View();
    if (!view) return true;
    view->PrepareSubtreeToPaint();
    if (const PageNode* row = FirstFocusedRow(*page)) PrepareHelpLine(ControlHelpText(row->model));
    return true;
}

PageNode* FindTabNode(uint16_t pageNumber) {
    return FindChild(PageArea(), [=](const WidgetBinding& page) { return page.pageNumber == pageNumber; });
}

PageNode* FindTabPage(uint16_t formId) {
    return FindChild(PageArea(), [=](const WidgetBinding& page) { return page.formId == formId; });
}

void RetireTabNode(const PageRecord& page) {
    PageNode* node = FindTabNode(page.number);
    if (!node) return;
    if (node == gCurrentTabPage) {
        const WidgetBinding& model = node->model;
        if (model.payload.number != 0) gRestoreRowFocus = LostRow{model.formId, model.focusedKey, model.focusedSubKey};
        ShowHelpLine({});  // The row will not be told that it has lost the focus.
    }
    gBoundPages.erase(node);
    FreeNode(*node);
}

uint16_t FrontEndCurrentPage() { return gCurrentPageNumber; }

WidgetBinding* SelectedTab() {
    PageNode* tab = FindTabButton(gSelectedTabFormId);
    return tab ? &tab->model : nullptr;
}

void MarkSelectedTab(PageNode& tabs, uint16_t formId) {
    for (const auto& tab : tabs.children) {
        CView* view = tab->View();
        if (!view) continue;
        view->SetActive(tab->model.payload.tab.formId == formId);
        view->GetComponent()->RefreshActive();
        if (view->GetActive()) tabs.View()->SetFocusLink(view);
    }
}

void SwitchToTab(uint16_t pageNumber) {
    PageNode* node = gAdvancedPage && gAdvancedPage->widget ? FindOrBuildTabNode(pageNumber) : nullptr;
    if (!node) return;
    const PageRecord* entered = node->model.page;
    const PageRecord* left = gCurrentTabPage ? gCurrentTabPage->model.page : nullptr;
    const bool anotherFormSet = entered && (!left || left->hiiHandle != entered->hiiHandle);
    if (anotherFormSet && gInputAtLoad != GetEventLoop().GetInputCount()) ReadFormSetStoresAgain(entered->hiiHandle);
    CountTreeStep();
    SelectTabButton(*node->model.page);
    gCurrentTabPage = node;
    gCurrentFocus = &node->model;
    gCurrentPageNumber = pageNumber;
    gLastFormId = node->model.formId;
    RefreshPageRows(*node);
    ShowOnlyPage(*node);
    FocusPage(*node);
}

void OpenTab(WidgetBinding& tab) {
    PageNode* previous = gCurrentTabPage;
    const uint16_t remembered = tab.payload.tab.pageToOpen;
    SwitchToTab(FindOrBuildTabNode(remembered) ? remembered : tab.pageNumber);
    if (previous && previous->widget && previous != gCurrentTabPage && !gSuppressTabAnimation &&
        IsPageAnimationSettingOn()) {
        AnimateTabSwitch(*previous, *gCurrentTabPage);
    }
}

void SwitchToParentPage(const PageRecord& page) {
    gTreeBackStep = TreeStep::Back;
    const PageRecord* favourites = gTreeNavigation && gTreeBackDepth == 1 ? FindPageByKey(kFavouritesFormId) : nullptr;
    SwitchToTab(favourites ? favourites->number : page.parent);
}

void FocusTabButton(uint16_t formId) {
    const PageNode* tab = FindTabButton(formId);
    if (!tab) return;
    gSuppressTabAnimation = true;
    GetEventLoop().SetFocusView(tab->View());
    GetDeferredUpdateQueue().FlushDeferredUpdates();
    gSuppressTabAnimation = false;
}

void ShowAdvancedPageOnTab(uint16_t formId) {
    PageNode* tab = FindTabButton(formId);
    if (!tab) tab = TabBar()->FirstChild();
    if (tab) tab->model.payload.tab.pageToOpen = tab->model.pageNumber;
    gSuppressTabAnimation = true;
    ShowPage(gAdvancedPage, tab ? &tab->model : nullptr);
    gSuppressTabAnimation = false;
}

PageNode* FindRow(PageNode& page, uint16_t key, uint16_t subKey) {
    return FindChild(FindPageBody(page), [=](const WidgetBinding& row) {
        return row.control && row.control->key == key && row.control->subKey == subKey;
    });
}

bool FocusRow(PageNode& row) {
    BringRowIntoReach(row);
    CView* rowView = row.View();
    CView* view = rowView && rowView->IsVisible() ? CView::FindFirstFocusable(rowView->GetFirstChild()) : nullptr;
    if (!view) return false;
    GetEventLoop().SetFocusView(view);
    GetDeferredUpdateQueue().FlushDeferredUpdates();
    gLastFocusedView = rowView;
    view->DeliverEvent(ViewEvent::RevealFocus);
    return true;
}
