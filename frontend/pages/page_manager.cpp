#include "frontend/pages/page_manager.h"

#include "frontend/front_page/front_page.h"
#include "frontend/pages/node_widgets.h"
#include "frontend/pages/page_template.h"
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

// Whether the view hides the whole screen below it: it fills the screen unchanged, with an opaque colour or picture of
// its own or of one of its descendants that fill the screen too.
bool CoversScreen(const CView& view) {
    const bool fillsScreen = view.GetScreenRect().Contains(GetCompositor().GetScreenRect());
    const bool unchanged = view.GetAlpha() == raster::kOpaque && view.GetRotation() == 0 && !view.GetUseColorMatrix() &&
                           view.GetScale() == 1;
    if (!view.IsVisible() || !unchanged || !fillsScreen) return false;
    const raster::Bitmap* image = view.GetShowImage() ? view.GetImage() : nullptr;
    if (raster::AlphaOf(view.GetBackgroundColor()) == raster::kOpaque || (image && image->IsOpaque())) return true;
    for (const CView& child : view.Children()) {
        if (CoversScreen(child)) return true;
    }
    return false;
}

// The pages that lie behind a page that covers the screen are set invisible, which frees their pixels at the next
// render; `ShowPage` makes a page visible again, and so does what brings a page to the front by itself.
void HidePagesBehind(const PageNode& page) {
    CView* const shown = page.View();
    if (!CoversScreen(*shown)) return;
    for (CView* behind = shown->GetParent()->GetFirstChild(); behind && behind != shown;) {
        CView* const next = behind->GetNextSibling();
        if (IsPageView(*behind)) behind->SetVisible(false);
        behind = next;
    }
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
        page->View()->SetVisible(true);
        page->View()->BringToFront();
    }
    RefreshNodeTree(*page);
    gPageChanged = false;
    GetDeferredUpdateQueue().FlushDeferredUpdates();  // Rows need their heights before one is scrolled into view.
    HidePagesBehind(*page);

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
