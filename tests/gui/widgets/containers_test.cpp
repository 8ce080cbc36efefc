/*
 * Drives the container widgets by keys, pointer and timed runs, and checks where the focus lands,
 * where the children are placed and what gets drawn. The tests build their widgets under the
 * fixture's page, send input, let the loop run where layout or motion needs it, and then read
 * positions, pixels or the recorded events. Expected coordinates follow from the small sizes given
 * to the widgets, mostly buttons of 100 x 30.
 */
#include "gui/widgets/button.h"
#include "gui/widgets/horizontal_list.h"
#include "gui/widgets/setup_row.h"
#include "gui/widgets/tree_node.h"
#include "gui/widgets/vertical_list.h"
#include "gui/widgets/widget_host.h"
#include "tests/gui/widgets/widget_fixture.h"

using namespace platform::keys;

namespace {

class ContainersTest : public WidgetTest {
protected:
    std::vector<CWidget*> AddButtons(CWidget* parent, int count) {
        std::vector<CWidget*> buttons;
        for (int i = 0; i < count; ++i) buttons.push_back(AddLabelled<CButton>(parent, {Size(100, 30)}));
        return buttons;
    }

    // The loop runs first, so that a scroll started by the last focus change can move on before
    // the two screen rectangles are compared.
    static bool IsInside(const CComponent* item, const CWidget* frame) {
        RunFor(200);
        return frame->GetView()->GetScreenRect().Contains(item->GetView()->GetScreenRect());
    }
};

// The region's ends are where the modes differ, so the backward keys start from its first button
// and the forward keys from its last. In Ring, Left from 1 wraps to 3; in Line it leaves to 0; in
// ClosedRow it stays on 1. The value 9 is expected to behave like TabRing.
TEST_F(ContainersTest, EachNavigationModeSendsTheFocusItsOwnWay) {
    // A region with buttons 1 to 3, between buttons 0 and 4. Tab from a region ends at a plain page.
    using enum NavigationMode;
    const struct {
        NavigationMode mode;
        std::array<int, 5> reached;  // By Left and Up from 1, and by Right, Down and Tab from 3.
    } cases[] = {
        {Ring, {3, 3, 1, 1, 3}},      {Line, {0, 0, 4, 4, 3}},
        {TabRing, {0, 1, 4, 3, 1}},   {FirstRow, {3, 1, 1, 4, 3}},
        {LastRow, {3, 0, 1, 3, 3}},   {MiddleRow, {3, 0, 1, 4, 3}},
        {ClosedRow, {1, 1, 3, 3, 3}}, {NavigationMode{9}, {0, 1, 4, 3, 1}},
    };
    for (const auto& [mode, reached] : cases) {
        std::vector<CWidget*> buttons = AddButtons(page, 1);
        auto* region = Add<CPageContainer>(page, {{Attr::NavigationMode, mode}});
        // The order of adding gives the indices used in the table: 0 before the region, 1 to 3
        // inside it, 4 after it.
        for (CWidget* button : AddButtons(region, 3)) buttons.push_back(button);
        buttons.push_back(AddButtons(page, 1)[0]);

        const platform::Key keys[] = {kLeft, kUp, kRight, kDown, kTab};
        for (size_t i = 0; i < reached.size(); ++i) {
            // Each key starts afresh from its own button, so one wrong move does not spoil the
            // keys after it.
            Focus(buttons[i < 2 ? 1 : 3]);
            Press(keys[i]);
            EXPECT_EQ(Focused(), buttons[reached[i]]) << "mode " << int(mode) << ", key " << i;
        }
        // The region's own buttons are left to go with it. Without this clearing, the next mode
        // would find strangers beside its region.
        for (CWidget* widget : {buttons[0], buttons[4], static_cast<CWidget*>(region)}) widget->GetView()->Destroy();
    }
}

TEST_F(ContainersTest, AScrollPageGoesRoundPastHiddenAndGreyedChildren) {
    auto* ring = Add<CScrollPageContainer>(page, {});
    const auto buttons = AddButtons(ring, 4);
    buttons[0]->SetVisualState(VisualState::Hidden);
    buttons[2]->SetVisualState(VisualState::Greyed);
    Focus(buttons[1]);
    // Tab passes over the greyed button 2 to reach 3, then Right goes round past the hidden button
    // 0 to reach 1.
    Press(kTab);
    EXPECT_EQ(Focused(), buttons[3]);
    Press(kRight);
    EXPECT_EQ(Focused(), buttons[1]);

    // Now no child can take the focus: 0 and 1 are hidden, 2 is greyed and 3 is gone. A walk
    // without an end would hang here; the cancel from Esc shows that input is still handled.
    buttons[1]->SetVisualState(VisualState::Hidden);
    buttons[3]->GetView()->Destroy();
    Press({kUp, kDown, kEsc});  // With nowhere to go, the walk ends.
    EXPECT_EQ(TakeResults(), Texts{"cancel"});
}

TEST_F(ContainersTest, APageSlidesHomeEvenWhenInterruptedAndTicksOnce) {
    // The tick period is given twice, yet a single event is expected over the 200 + 450 + 450 of
    // the three runs.
    auto* tab = Add<CPageContainer>(page, {Box(40, 0, 500, 300), {Attr::TickPeriod, 5}, {Attr::TickPeriod, 10}});
    tab->StartPageAnimation(PageMotion::SlideIn);
    RunFor(200);
    // The page is still far to the right of its home at 40, and refreshing stays barred during the
    // motion.
    EXPECT_GT(tab->GetView()->GetX(), 400);
    EXPECT_FALSE(gPageRefreshAllowed);
    // The fade begins with the slide unfinished. The later slide must therefore restore the
    // position and the opacity as well as the visibility.
    tab->StartPageAnimation(PageMotion::FadeOut);
    RunFor(450);
    EXPECT_FALSE(tab->GetView()->IsVisible());
    tab->StartPageAnimation(PageMotion::SlideIn);
    RunFor(450);
    EXPECT_EQ(tab->GetView()->GetX(), 40);
    EXPECT_EQ(tab->GetView()->GetAlpha(), 255);
    EXPECT_TRUE(tab->GetView()->IsVisible() && gPageRefreshAllowed);
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(ContainersTest, AVerticalListKeepsTheFocusInView) {
    auto* list = Add<CVerticalListContainer>(page, {Box(20, 20, 300, 100)});
    const auto buttons = AddButtons(list, 20);
    Focus(buttons[0]);
    // Twenty buttons of 30 make 600 of content in a frame of 100, so a page spans three buttons
    // and a bit: down from 0 lands on 3, up from 18 lands on 14. At either end the focus stays
    // put.
    const std::pair<platform::Key, size_t> steps[] = {{kUp, 0},      {kPageDown, 3}, {kDown, 4},      {kDown, 5},
                                                      {kDown, 6},    {kEnd, 19},     {kPageDown, 19}, {kUp, 18},
                                                      {kPageUp, 14}, {kHome, 0}};
    for (const auto& [key, item] : steps) {
        Press(key);
        EXPECT_EQ(Focused(), buttons[item]) << item;
        EXPECT_TRUE(IsInside(Focused(), list)) << item;
    }
    // The strip lies right of the buttons and holds just the scroll bar. Its thumb is 100 * 100 /
    // 600, about 17 high, and sits at the frame's top when scrolled home.
    EXPECT_EQ(InkOf({305, 0, 320, 200}), raster::IntRect::At(310, 20, 3, 17));

    Focus(buttons[12]);
    buttons[12]->GetView()->PostEvent(ViewEvent::RevealFocus);
    EXPECT_TRUE(IsInside(buttons[12], list));
    // Button 12 ends at 390, so the list must have scrolled by at least 290 of 600. That puts the
    // thumb some 48 below the frame's top at 20.
    EXPECT_GT(InkOf({305, 0, 320, 200}).top, 60);
}

TEST_F(ContainersTest, ASetupPageHandsLeftAndRightToItsTabsAndFollowsTheFocus) {
    auto* setup = Add<CVexaSetupPageContainer>(page, {theme::kFullScreen});
    auto* row = Add<CHorizontalListContainer>(setup, {Box(20, 20, 250, 30), {Attr::ActivateItemOnFocus, true}});
    // Five tabs need 500 of width in a row of 250, so the far tabs can be seen only after
    // scrolling.
    const auto tabs = AddButtons(row, 5);
    CWidget* item = AddButtons(Add<CPageContainer>(setup, {Box(0, 100, 500, 300)}), 1)[0];
    WidgetBinding itemBinding;
    item->SetBinding(&itemBinding);

    Focus(tabs[0]);
    Focus(item);
    EXPECT_TRUE(
        std::ranges::any_of(events, [&](const WidgetEvent& event) { return event.focusedItem == &itemBinding; }));
    // The focus is on the item, not on a tab, yet Left goes to the tabs and wraps from the first
    // to the last.
    Press(kLeft);
    EXPECT_EQ(Focused(), tabs[4]);
    EXPECT_TRUE(IsInside(tabs[4], row));
    Press(kRight);
    EXPECT_TRUE(IsInside(tabs[0], row));
    // From here on, Left at the first tab stays there instead of wrapping to tab 4.
    row->ApplyAttributes({{Attr::NoWrap, true}});
    Press(kLeft);
    EXPECT_EQ(Focused(), tabs[0]);
    EXPECT_EQ(TakeResults(), (Texts{"commit", "commit"}));
}

TEST_F(ContainersTest, ARowPacksItsItemsAroundFixedOnesAndGrowsWithThem) {
    auto* row =
        Add<CSetupRowContainer>(page, {Size(250, 0), {Attr::AutoHeight, true}, {Attr::GapX, 10}, {Attr::GapY, 10}});
    const auto items = AddButtons(row, 3);
    const auto placeOf = [&](size_t i) { return std::pair{items[i]->GetView()->GetX(), items[i]->GetView()->GetY()}; };
    Pass();
    // The second button starts at 100 + 10. A third would end at 320, beyond the 250, so it wraps
    // to y = 30 + 10, and the row becomes 40 + 30 high.
    EXPECT_EQ(placeOf(1), std::pair(110, 0));
    EXPECT_EQ(placeOf(2), std::pair(0, 40));
    EXPECT_EQ(row->GetView()->GetHeight(), 70);

    // Taken out of the flow and pinned at the origin, button 2 still occupies its place: button 0
    // moves beside it to 110, and button 1 wraps to y = 40. With its new height of 60, the row
    // grows to 100.
    items[2]->GetView()->SetSuppressParentLayout(true);
    items[2]->GetView()->SetPosition(0, 0);
    items[1]->GetView()->SetHeight(60);
    Pass();
    EXPECT_EQ(placeOf(0), std::pair(110, 0));
    EXPECT_EQ(row->GetView()->GetHeight(), 100);

    auto* footer = Add<CSetupRowContainer>(page, {Size(500, 40), {Attr::PackingMode, PackingMode::FromRight}});
    const auto buttons = AddButtons(footer, 2);
    Pass();
    // Packing from the right puts the last button outermost: 500 - 100 - 10 = 390. The one before
    // it follows 15 further left, at 390 - 15 - 100 = 275. Both rest on the bottom of the 40 high
    // row.
    EXPECT_EQ(buttons[1]->GetView()->GetScreenRect(), raster::IntRect::At(390, 10, 100, 30));
    EXPECT_EQ(buttons[0]->GetView()->GetX(), 275);
    Focus(buttons[1]);
    Press(kRight);
    EXPECT_EQ(Focused(), buttons[0]);
}

TEST_F(ContainersTest, ARowsHighlightFollowsPointerAndFocus) {
    auto* row = Add<CSetupRowContainer>(
        page, {Box(0, 0, 300, 30), {Attr::FocusedBackground, 0xFF0000FF}, {Attr::HoverBackground, 0xFF00FF00}});
    CWidget* inside = AddButtons(row, 1)[0];
    CWidget* outside = AddLabelled<CButton>(page, {Box(0, 100, 100, 30)});
    // The pointer is over the button, but the sampled pixel at x = 250 is bare row, so hovering a
    // child must light up the whole row.
    MoveTo(50, 15);
    EXPECT_EQ(PixelAt(250, 15), 0x00FF00u);
    Focus(inside);
    MoveTo(600, 600);
    EXPECT_EQ(PixelAt(250, 15), 0x0000FFu);
    // The focused background does not reach the row's upper edge, so this pixel keeps the page's
    // colour.
    EXPECT_EQ(PixelAt(250, 1), 0u);
    Focus(outside);
    EXPECT_EQ(PixelAt(250, 15), 0u);
}

TEST_F(ContainersTest, ATreeWalksItsShownNodesInDisplayOrder) {
    // The frame shows three nodes of 23 at once, so longer walks must scroll.
    auto* list = Add<CVerticalListContainer>(page, {Box(20, 20, 400, 70)});
    const auto add = [&](CWidget* parent, bool expandable = false) {
        return AddLabelled<CTreeNodeContainer>(
            parent, {Size(380, 23), {Attr::AutoHeight, true}, {Attr::Expandable, expandable}});
    };
    auto* root = add(list, true);
    auto* branch = add(root, true);
    auto* leaf = add(branch);
    // This node is never reached by the keys and adds no height: the expanded root measures 3 * 23
    // for itself, the branch and the leaf.
    add(root)->SetVisualState(VisualState::Greyed);
    std::vector<CTreeNodeContainer*> rest;
    for (int i = 0; i < 6; ++i) rest.push_back(add(list));

    Focus(root);
    // While the root is closed, Down goes straight to the next top-level node. Right opens a node
    // without moving the focus, after which Down enters it. The page keys land on direct children
    // of the list.
    const std::pair<platform::Key, CWidget*> steps[] = {
        {kDown, rest[0]}, {kUp, root}, {kRight, root}, {kDown, branch}, {kRight, branch},     {kDown, leaf},
        {kDown, rest[0]}, {kUp, leaf}, {kUp, branch},  {kUp, root},     {kPageDown, rest[3]}, {kPageUp, root},
    };
    for (size_t i = 0; const auto& [key, node] : steps) {
        Press(key);
        EXPECT_EQ(Focused(), node) << "step " << i++;
        // Offset 22 is the last pixel line of the node's own 23, so this looks at its heading and
        // not at the children below it.
        EXPECT_TRUE(list->GetView()->ContainsPoint(100, node->GetView()->GetScreenY() + 22));
    }
    EXPECT_EQ(root->GetView()->GetHeight(), 3 * 23);

    // The spot that opens and closes a node ends at offset 20: a click at 21 leaves the root open,
    // and one at 20 closes it.
    Click(20 + 21, 30);
    EXPECT_TRUE(root->IsExpanded());
    Click(20 + 20, 30);
    EXPECT_EQ(root->GetView()->GetHeight(), 23);
    TakeResults();
    Click(20 + 370, 30);
    Press({kEnter, kDown});
    EXPECT_EQ(TakeResults(), (Texts{"0", "0", "3"}));
    list->GetView()->BroadcastEvent(ViewEvent::Expand);
    Pass();
    EXPECT_EQ(rest[0]->GetView()->GetY(), 3 * 23);
}

}  // namespace
