/*
 * Shows one shared tooltip near the pointer when it enters a header button and lowers it when the
 * pointer leaves. Button handlers pass their events through FollowPointerWithTooltip first and go
 * on only when it returns false.
 */
#include "frontend/header/tooltip.h"

#include "engine/hii_strings.h"
#include "frontend/pages/page_manager.h"
#include "gui/framework/root_component.h"
#include "gui/framework/text_label.h"
#include "resources/theme.h"

namespace {

constexpr int kWidth = 115;
constexpr int kHeight = 25;
constexpr int kBelowCursor = 32;
constexpr int kEdgeGap = 10;

void ShowTooltip(Str text, TooltipOverflow overflow) {
    const CRootComponent& root = GetRootComponent();
    const CView& cursor = *root.GetCursor()->GetView();
    int x = cursor.GetScreenX();
    const int y = cursor.GetScreenY() + kBelowCursor;
    // Touching the edge counts as overflow: on a screen 1024 wide, x 909 overflows and 908 fits.
    // MoveLeft then gives 1024 - 115 - 10 = 899.
    if (x + kWidth >= root.GetScreenWidth() || y + kHeight >= root.GetScreenHeight()) {
        if (overflow == TooltipOverflow::Omit) return;
        x = root.GetScreenWidth() - kWidth - kEdgeGap;
    }

    CTooltip& tooltip = *root.GetTooltip();
    CView& view = *tooltip.GetView();
    view.SetPosition(x, y);
    view.SetSize(kWidth, kHeight);
    view.SetBackgroundColor(theme::kOutline);
    tooltip.GetLabel()->GetView()->SetForegroundColor(theme::kText);
    tooltip.SetTooltipText(EngineText(text));
    view.SetVisible(true);
    view.BringToFront();
}

}  // namespace

bool FollowPointerWithTooltip(NodeEvent event, Str text, TooltipOverflow overflow) {
    if (event.action == NodeAction::PointerEntered) {
        // A small popup leaves the button uncovered, but must not be covered by the button's hint.
        if (gShownPage == gCurrentPage) ShowTooltip(text, overflow);
    } else if (event.action == NodeAction::PointerLeft) {
        // The tooltip stays visible but lies behind the page, until BringToFront raises it again.
        GetRootComponent().GetTooltip()->GetView()->SendToBack();
    } else {
        return false;
    }
    // True means that the event was dealt with, even if no tooltip was shown.
    return true;
}
