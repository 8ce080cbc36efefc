#include "frontend/pages/page_manager.h"

#include "frontend/front_page/front_page.h"
#include "frontend/pages/node_widgets.h"
#include "frontend/tools/hosted_window.h"
#include "gui/framework/compositor.h"
#include "gui/framework/deferred_updates.h"
#include "gui/framework/event_loop.h"
#include "gui/framework/focus_chain.h"
#include "gui/framework/timers.h"

PageNode* gShownPage = nullptr;
bool gPageChanged = false;
PageNode* gCurrentPage = nullptr;
WidgetBinding* gCurrentFocus = nullptr;
PageNode* gAdvancedPage = nullptr;
WidgetBinding* gAdvancedFocus = nullptr;
WidgetBinding* gModeFocus = nullptr;
PageNode* gCurrentTabPage = nullptr;

namespace {

constexpr int kPageTimerTicks = 10;

TimerId gPageTimer = kNoTimer;
bool gHostedWindowSetAside = false;

void HideTooltip() {
    if (CView* tooltip = GetCompositor().GetTooltipView()) tooltip->SendToBack();
}

void AimPageTimer(CView* view) {
    if (gPageTimer == kNoTimer) gPageTimer = GetTimerManager().AddViewTimer(view, kPageTimerTicks, 0);
    GetTimerManager().RetargetViewTimer(gPageTimer, view);
}

void PlaceHostedWindow(const PageNode& page) {
    const bool needsRoom =
        &page == gFrontPage || page.model.code == ModelCode::Question || page.model.code == ModelCode::SelectionDialog;
    if (gHostedWindowSetAside ? !needsRoom : needsRoom && IsHostedWindowVisible()) {
        HideHostedWindowView();  // It toggles.
        gHostedWindowSetAside = needsRoom;
    } else if (IsHostedWindowVisible()) {
        BringHostedWindowToFront();
    }
}

}  // namespace

void ShowPage(PageNode* page, WidgetBinding* focus) {
    if (!page) return;
    CEventLoop& loop = GetEventLoop();
    HideTooltip();

    const bool isNew = !page->View();
    gPageChanged = isNew || page != gShownPage;
    if (gPageChanged) {
        loop.ReleasePointerCaptures();
        loop.ClearFocusChain();
    }
    gShownPage = page;
    if (isNew) {
        RealizeNodeTree(*page);
        BindNodeTree(*page, BindMode::Attach);
    } else {
        page->View()->BringToFront();
    }
    RefreshNodeTree(*page);
    gPageChanged = false;
    GetDeferredUpdateQueue().FlushDeferredUpdates();  // Rows need their heights before one is scrolled into view.

    AimPageTimer(page->View());
    GetCompositor().SetKeyFallbackView(page->View());
    if (const PageNode* focused = FindNodeByModel(focus, page)) loop.SetFocusView(focused->View());
    // The first tab would be next in line, and focusing a tab opens it.
    if (page == gAdvancedPage && gAdvancedFocus && !GetFocusChain().GetFocusedView()) {
        loop.SetFocusView(gAdvancedFocus->node->View());
    }
    loop.EnsureFocus();
    PlaceHostedWindow(*page);
}

void ShowCurrentPage() { ShowPage(gCurrentPage, gCurrentFocus); }

void ShowCurrentPageWithAdvancedFocus() {
    ShowPage(gCurrentPage, gCurrentPage == gAdvancedPage && gAdvancedFocus ? gAdvancedFocus : gCurrentFocus);
}

void RepaintWholeScreen() { GetCompositor().InvalidateScreen(); }

void EnterPage(PageNode* page) {
    if (!page) return;
    gCurrentPage = page;
    gCurrentFocus = &page->model;
    ShowPage(page);
}

WidgetBinding* FocusedModel() {
    const CView* focused = GetFocusChain().GetFocusedView();
    WidgetBinding* innermost = nullptr;
    if (!gShownPage || !focused) return nullptr;
    ForEachNode(*gShownPage, [&](PageNode& node) {
        if (node.View() && node.View()->Holds(focused)) innermost = &node.model;
    });
    return innermost;
}

void ForgetNodes(PageNode& tree) {
    for (PageNode** page : {&gShownPage, &gCurrentPage, &gCurrentTabPage}) {
        if (tree.Holds(*page)) *page = nullptr;
    }
    for (WidgetBinding** focus : {&gCurrentFocus, &gAdvancedFocus, &gModeFocus}) {
        if (FindNodeByModel(*focus, &tree)) *focus = nullptr;
    }
}
