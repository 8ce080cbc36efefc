/*
 * Tests the widgets whose parts are dragged: a list that reorders its items, a flow whose tiles
 * trade places, and a fan curve with movable points. Each fixture builds its widget at (100, 100)
 * with known sizes, so a pointer path can be chosen to stop just short of a limit or to run far
 * past it. Some tests look at the state before the button is released, and others afterwards at
 * the order, curve or commit it left.
 */
#include <numeric>
#include <random>

#include "gui/framework/compositor.h"
#include "gui/framework/deferred_updates.h"
#include "gui/widgets/button.h"
#include "gui/widgets/fan_curve_chart.h"
#include "gui/widgets/flow_container.h"
#include "gui/widgets/scroll_list_container.h"
#include "tests/gui/widgets/widget_fixture.h"

namespace {

namespace keys = platform::keys;
using raster::IntRect;

class ScrollListTest : public WidgetTest {
protected:
    // Items of 40 pixels, the first at 10 and each next one 45 further, named 100, 101 and so on.
    void Build(size_t count, ScrollAxis axis = ScrollAxis::Vertical) {
        // The ids are set after the items have been added, pairing them by position, and the final
        // Pass lays the list out before a test measures it.
        list = Add<CScrollListContainer>(
            page, {Box(100, 100, 200, 200), {Attr::Orientation, axis}, {Attr::LeadingMargin, 10}, {Attr::Spacing, 5}});
        for (size_t i = 0; i < count; ++i) items.push_back(AddLabelled<CButton>(list, {Size(40, 40)}));
        ids.resize(count);
        std::iota(ids.begin(), ids.end(), 100);
        list->SetValue(WidgetValue::OfOrder(ids));
        Pass();
    }
    // Searches from the newest event backwards. Commits without an order are passed over, and an
    // empty order comes back when there is none.
    ItemOrder LastCommit() const {
        const auto commit = std::find_if(events.rbegin(), events.rend(), [](const WidgetEvent& event) {
            return event.code == WidgetEventCode::Committed && !event.value.Order().empty();
        });
        return commit == events.rend() ? ItemOrder{} : commit->value.Order();
    }
    IntRect RectOf(size_t item) const { return items[item]->GetView()->GetScreenRect(); }

    CScrollListContainer* list = nullptr;
    std::vector<CButton*> items;
    ItemOrder ids;
};

TEST_F(ScrollListTest, ADragPastTheMiddleOfANeighbourReordersItemsAndFocus) {
    Build(4);
    // Four items of 40, three gaps of 5 and a margin of 10 at both ends.
    EXPECT_EQ(list->GetContentView()->GetHeight(), 195);
    // Item 1 spans 155 to 195 and the middle of item 2 is at 220. Moved by 24, its lower edge
    // stops at 219, so it springs back, yet the unchanged order is still committed.
    Drag(120, 170, 120, 194);
    EXPECT_EQ(LastCommit(), ids);
    EXPECT_EQ(RectOf(1), IntRect::At(100, 155, 40, 40));

    // Moved by 30, the lower edge reaches 225 and passes the middle, so item 2 gives way upwards.
    // The sideways 70 is ignored, as a vertical list moves its items along one axis.
    DragWithoutRelease(120, 170, 190, 200);
    EXPECT_EQ(RectOf(1), IntRect::At(100, 185, 40, 40));
    EXPECT_EQ(RectOf(2).top, 155);
    items[0]->GetView()->SetHeight(40);  // A refresh in mid-drag lays the list out again.
    EXPECT_EQ(RectOf(1).top, 185);
    ButtonUp();
    EXPECT_EQ(LastCommit(), (ItemOrder{100, 102, 101, 103}));
    EXPECT_EQ(RectOf(1).top, 200);

    // Giving the original order once more must not undo the user's drag.
    list->SetValue(WidgetValue::OfOrder(ids));
    EXPECT_EQ(list->GetOrder(), LastCommit());
    Focus(items[0]);
    // Navigate only looks ahead. The focus is still on item 0 afterwards, so the two Down presses
    // go through item 2 to item 1, in displayed order.
    EXPECT_EQ(GetFocusChain().Navigate(FocusStep::Next), items[2]->GetView());
    Press({keys::kDown, keys::kDown});
    EXPECT_EQ(Focused(), items[1]);
}

TEST_F(ScrollListTest, OneQuickMoveCarriesAnItemThroughALongRow) {
    Build(15, ScrollAxis::Horizontal);
    MoveTo(120, 120);
    ButtonDown();
    MoveTo(1000, 500);
    // The pointer goes far beyond the row, so the item stops in the last of the 15 slots, even
    // though that lies outside the 200 wide frame.
    EXPECT_EQ(RectOf(0), IntRect::At(100 + 10 + 14 * 45, 100, 40, 40));
    ButtonUp();
    std::ranges::rotate(ids, ids.begin() + 1);
    EXPECT_EQ(LastCommit(), ids);

    // The pointer takes hold at 210, inside the third slot at 200 to 240, and carries its item to
    // the front: 101, 102, 103 becomes 103, 101, 102.
    Drag(210, 120, 0, 120);
    std::ranges::rotate(ids.begin(), ids.begin() + 2, ids.begin() + 3);
    EXPECT_EQ(LastCommit(), ids);
}

TEST_F(ScrollListTest, TheKeyboardScrollsAndLeavesAtTheEnds) {
    Build(8);
    CButton* below = AddLabelled<CButton>(page, {Box(100, 400, 40, 40)});
    list->OnKey(KeyActionCode::Down);  // No item has had the focus yet.
    Focus(items[3]);
    // PageDown scrolls without moving the focus, so Down still counts from item 3 and reaches item
    // 4.
    Press({keys::kPageDown, keys::kDown});
    RunFor(150);
    EXPECT_EQ(Focused(), items[4]);
    // An item brought into view keeps 5 clear of the frame's edge, here 300 - 5. Home likewise
    // leaves the first item at 105, while resetting the list shows its whole margin of 10.
    EXPECT_EQ(RectOf(4).bottom, 295);

    Press(keys::kHome);
    RunFor(150);
    EXPECT_EQ(RectOf(0).top, 105);
    Focus(items[7]);
    // From the last item, Down leaves the list for the button below it.
    Press(keys::kDown);
    EXPECT_EQ(Focused(), below);
    list->ResetScrollList();
    EXPECT_EQ(RectOf(0).top, 110);
}

TEST_F(ScrollListTest, ItemsAndTheListMayGoInMidDrag) {
    Build(3);
    DragWithoutRelease(120, 120, 120, 160);
    // The dragged item disappears while the button is held. The move and the release that follow
    // must cope with that, and the list closes up to 10 + 40 + 5 + 40 + 10 = 105.
    items[0]->GetView()->Destroy();
    MoveTo(120, 200);
    ButtonUp();
    EXPECT_EQ(list->GetOrder(), (ItemOrder{101, 102}));
    EXPECT_EQ(list->GetContentView()->GetHeight(), 105);

    const Weak<CView> view{list->GetView()};
    // Destroys the list from within its own commit, the one event here that carries an order.
    onEvent = [&](WidgetEvent& event) { event.value.Order().empty() ? void() : view->Destroy(); };
    Drag(120, 120, 120, 170);
    EXPECT_FALSE(view);
}

TEST_F(WidgetTest, AFlowWrapsAndItsChildrenTradePlaces) {
    auto* flow = Add<CFlowContainer>(page, {Box(100, 100, 250, 200), {Attr::GapX, 10}, {Attr::GapY, 10}});
    std::vector<CView*> tiles;
    for (int i = 0; i < 4; ++i) tiles.push_back(AddLabelled<CButton>(flow, {Size(100, 30)})->GetView());
    Pass();
    // Two tiles and a gap take 210 of the 250, and a third would need 320. The fourth tile is
    // therefore second in the second row, at 100 + 110 and 100 + 40.
    EXPECT_EQ(tiles[3]->GetScreenRect(), IntRect::At(210, 140, 100, 30));

    Drag(110, 110, 150, 150);
    EXPECT_EQ(tiles[0]->GetScreenRect(), IntRect::At(100, 100, 100, 30));
    // The tile is held inside the flow: its left edge stops at 350 - 100 = 250 and its top at 100.
    // Released there, it trades places with tile 1.
    DragWithoutRelease(110, 110, 900, 20);
    EXPECT_EQ(tiles[0]->GetScreenRect(), IntRect::At(250, 100, 100, 30));
    ButtonUp();
    EXPECT_EQ(tiles[0]->GetX(), 110);
    EXPECT_EQ(tiles[1]->GetX(), 0);

    // The focus follows the new places, so tile 1 now comes first and Right leads to tile 0.
    GetFocusChain().FocusFirst();
    Press(keys::kRight);
    EXPECT_EQ(GetFocusChain().GetFocusedView(), tiles[0]);
    Press(keys::kEnd);
    EXPECT_EQ(GetFocusChain().GetFocusedView(), tiles[3]);
}

class FanChartTest : public WidgetTest {
protected:
    // 20, 30, 50, 60 and 70 degrees.
    static constexpr FanCurve kCurve{{99, 149, 248, 297, 346}, {197, 180, 120, 60, 0}};

    void Build(const FanCurve& curve, size_t children = kFanCurvePoints) {
        const FanProfile profile{.standard = kCurve, .manual = curve};
        chart = Add<CFanCurveChart>(
            page, {Box(100, 100, 515, 266), {Attr::PlotX, 10}, {Attr::PlotY, 10}, {Attr::FanProfile, &profile}});
        points.resize(children);
        for (CView*& point : points) point = Add<CButton>(chart, {Size(21, 21)})->GetView();
        chart->SetFanChartMode(FanMode::Manual);
        // Puts the points where the manual curve has them; the Pass then brings the layout up to
        // date, so that DragPoint reads current positions.
        chart->RestoreFanChartPoints();
        Pass();
    }
    // Takes hold inside the 21 x 21 point and leaves the button down, so the caller can look at
    // the drag before releasing it.
    void DragPoint(size_t index, int dx, int dy) {
        const int x = points[index]->GetScreenX() + 5;
        const int y = points[index]->GetScreenY() + 5;
        MoveTo(x, y);
        ButtonDown();
        MoveTo(x + dx, y + dy);
    }

    bool ShowsTheLiveCurve() const {
        const raster::IntRect area = chart->GetView()->GetScreenRect();
        for (int y = area.top; y < area.bottom; ++y) {
            for (int x = area.left; x < area.right; ++x) {
                if (PixelAt(x, y) == kLiveCurve) return true;
            }
        }
        return false;
    }

    static constexpr uint32_t kLiveCurve = 0xFF0000;
    CFanCurveChart* chart = nullptr;
    std::vector<CView*> points;
};

TEST_F(FanChartTest, PointsKeepTheirDistanceAndPushTheirNeighboursDuty) {
    const struct {
        size_t point;
        int dx, dy;
        FanCurve expected;
    } cases[] = {
        {2, -100, 0, {{99, 149, 173, 297, 346}, {197, 180, 120, 60, 0}}},
        {2, 200, 0, {{99, 149, 272, 297, 346}, {197, 180, 120, 60, 0}}},
        {1, -90, 90, {{99, 99, 248, 297, 346}, {197, 197, 120, 60, 0}}},
        {3, 200, -99, {{99, 149, 248, 346, 346}, {197, 180, 120, 0, 0}}},
        {2, 0, -90, {{99, 149, 248, 297, 346}, {197, 180, 30, 30, 0}}},
        {3, 0, 130, {{99, 149, 248, 297, 346}, {197, 190, 190, 190, 0}}},
    };
    Build(kCurve);
    for (const auto& [point, dx, dy, expected] : cases) {
        DragPoint(point, dx, dy);
        ButtonUp();
        EXPECT_EQ(chart->GetFanChartPoints(), expected) << point << " by " << dx << ", " << dy;
        EXPECT_TRUE(chart->IsModified());
        chart->RestoreFanChartPoints();
        Pass();
        EXPECT_EQ(chart->GetFanChartPoints(), kCurve);
        EXPECT_FALSE(chart->IsModified());
    }
}

TEST_F(FanChartTest, NoDragBreaksTheOrderOrKeepsTheLoopBusyEvenWithoutRoom) {
    gYScale = 600.0f / 768;
    // The inner points stand 22 apart, closer than the 5 degrees a drag keeps, so there is no room
    // to move into. The curve must nevertheless be accepted as given.
    const FanCurve cramped{{290, 300, 322, 344, 346}, {197, 181, 121, 61, 0}};
    Build(cramped);
    EXPECT_EQ(chart->GetFanChartPoints(), cramped);
    // Left with its default seed, the generator repeats the same drags in every run.
    std::mt19937 random;
    std::uniform_int_distribution distance{-150, 150};
    for (int i = 0; i < 60; ++i) {
        DragPoint(1 + random() % 3, distance(random), distance(random));
        // The drag must leave no update pending. Points that kept correcting each other would show
        // up here.
        ASSERT_FALSE(GetDeferredUpdateQueue().IsDirty());
        ButtonUp();
        const FanCurve curve = chart->GetFanChartPoints();
        ASSERT_TRUE(std::ranges::is_sorted(curve.temperatures));
        ASSERT_TRUE(std::ranges::is_sorted(curve.duties, std::greater{}));
        ASSERT_EQ(curve.temperatures[4], 346u);
    }
}

TEST_F(FanChartTest, OnlyTheFirstFiveChildrenArePointsAndFewerDrawNoCurve) {
    constexpr int kStrayY = 150;  // Where the children past the fifth are left, inside the duty range.
    const struct {
        size_t children;
        std::vector<bool> shown;
        bool curve;
        // In a chart of three, the third point is the hidden end, so point 1 stops at its duty of
        // 120 and the missing points read as zeros. With five or more, point 1 reaches 0 and
        // pushes points 2 and 3 there with it.
        FanCurve expected;  // After the second point is dragged to the top.
    } cases[] = {
        {3, {false, true, false}, false, {{99, 149, 248, 0, 0}, {197, 120, 120, 0, 0}}},
        {5, {false, true, true, true, false}, true, {{99, 149, 248, 297, 346}, {197, 0, 0, 0, 0}}},
        {7, {false, true, true, true, false, false, false}, true, {{99, 149, 248, 297, 346}, {197, 0, 0, 0, 0}}},
    };
    for (const auto& [children, shown, curve, expected] : cases) {
        SCOPED_TRACE(testing::Message() << children << " children");
        Build(kCurve, children);
        // A child counted as a point by mistake would disturb the curve from here.
        for (size_t i = kFanCurvePoints; i < children; ++i) points[i]->SetY(kStrayY);
        Pass();
        std::vector<bool> visible;
        for (const CView* point : points) visible.push_back(point->IsVisible());
        EXPECT_EQ(visible, shown);
        EXPECT_EQ(ShowsTheLiveCurve(), curve);

        // The second point is at 180, so a move of 200 runs past the top and has to be held at 0.
        DragPoint(1, 0, -200);
        ButtonUp();
        EXPECT_EQ(chart->GetFanChartPoints(), expected);
        chart->GetView()->Destroy();
        Pass();
    }
}

TEST_F(FanChartTest, ADragShowsItsFiguresAndOnlyManualModeHasPoints) {
    Build(kCurve);
    const CTooltip& tooltip = *GetRootComponent().GetTooltip();
    // Moves the third point from 120 to 123 on the duty scale, which must read as 50%, while its
    // column of 248 stands for 50 degrees.
    DragPoint(2, 0, 3);
    EXPECT_EQ(tooltip.GetLabel()->GetText(), u"Temperature: 50°C\nFan Power Duty: 50%");
    EXPECT_TRUE(tooltip.GetView()->IsVisible());
    ButtonUp();
    EXPECT_FALSE(tooltip.GetView()->IsVisible());
    EXPECT_EQ(TakeResults(), Texts{"commit"});
    EXPECT_EQ(PixelAt(150, 290), 0xFF0000u);

    chart->SetFanChartMode(FanMode::Standard);
    // Showing a point by hand in this mode must not last: the next Pass hides it again.
    points[2]->SetVisible(true);
    Pass();
    EXPECT_FALSE(points[2]->IsVisible());
    EXPECT_EQ(PixelAt(150, 307), 0x1CECFEu);
    EXPECT_EQ(PixelAt(150, 290), 0u);
}

}  // namespace
