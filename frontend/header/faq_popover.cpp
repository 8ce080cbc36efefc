/*
 * Shows a small card with an icon and a hint while the pointer is on an FAQ button.
 * BuildFaqPopover makes the nodes only; the handler makes their widgets when the card is first
 * needed, and afterwards just raises or lowers the card. It never goes through ShowPage, so the
 * page below stays the shown one and keeps the keyboard.
 */
#include "frontend/header/faq_popover.h"

#include "frontend/pages/node_widgets.h"
#include "frontend/pages/page_template.h"
#include "frontend/theme/styles.h"

PageNode* gFaqPopover = nullptr;

namespace {

enum class Part { Root, Card, Frame, Icon, Text };

constexpr PageTemplateRow kPopover[] = {
    {.id = Part::Root, .kind = WidgetKind::ScrollPage, .style = Part::Root, .model = ModelCode::Popup},
    {.parent = Part::Root, .kind = WidgetKind::StateImage, .style = Part::Card},
    {.id = Part::Frame, .parent = Part::Root, .kind = WidgetKind::Page, .style = Part::Frame},
    {.parent = Part::Frame, .kind = WidgetKind::StateImage, .style = Part::Icon},
    {.parent = Part::Frame, .kind = WidgetKind::TextItem, .style = Part::Text, .text = Str::FaqHint},
};

// The icon ends at 10 + 81 = 91 and the text starts at 98; the text ends at 98 + 192 = 290, which
// leaves a margin of 10.
constexpr StyleGroup kStyles[] = {
    {Part::Root, {Box(700, 609, 300, 100)}},
    {Part::Card, {Box(0, 0, 300, 100), {Attr::Image, Picture::FaqPanel}}},
    {Part::Frame, {Box(0, 0, 300, 100)}},
    {Part::Icon, {Box(10, 10, 81, 81), {Attr::Image, Picture::FaqIcon}}},
    {Part::Text, {theme::kBodyText, Box(98, 10, 192, 80), {Attr::AutoHeight, false}}},
};

}  // namespace

void BuildFaqPopover() { BuildPage(gFaqPopover, kPopover, kStyles); }

// The card only lies over the page. The button keeps the keyboard, and losing it counts as the pointer leaving.
void OnFaqButton(WidgetBinding&, NodeEvent event) {
    if (!gFaqPopover) return;
    if (event.action == NodeAction::PointerLeft) {
        if (CView* view = gFaqPopover->View()) view->SendToBack();
        return;
    }
    if (!gFaqPopover->View()) CreateNodeWidgets(*gFaqPopover);
    // Reads the hint again, as it may have changed since the widgets were made.
    RedrawNodeTree(*gFaqPopover);
    gFaqPopover->View()->SetVisible(true);  // A whole page shown since may have hidden it.
    gFaqPopover->View()->BringToFront();
}
