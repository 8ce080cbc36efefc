/*
 * Plays drags and throws with the pointer on an image of 200 by 200 pixels and checks where it
 * comes to rest. Throw reports its moves at a fixed pace, so the speed at release is known, and
 * the passes run afterwards let a glide finish.
 */
#include "gui/widgets/image_widgets.h"
#include "tests/gui/widgets/widget_fixture.h"

namespace {

class GesturesTest : public WidgetTest {
protected:
    CWidget* AddDraggable(GestureMode mode) {
        auto* widget = Add<CStateImage>(page, {Box(100, 100, 200, 200)});
        widget->SetGestureMode(mode);
        return widget;
    }

    // Downward at just under 500 pixels a second: the passes take a little time too.
    void Throw(int reports) {
        MoveTo(150, 150);
        ButtonDown();
        for (int i = 1; i <= reports; ++i) {
            platform::PassTime(std::chrono::milliseconds{40});
            MoveTo(150, 150 + 20 * i);
        }
        ButtonUp();
    }
};

TEST_F(GesturesTest, DraggingMovesOrResizesWithinBounds) {
    CWidget* widget = AddDraggable(GestureMode::Move);
    widget->GetDragTracker().target.x = {.minimum = -1};
    // The drag below asks for x = 100 - 240 = -140 and y = 100 + 150 = 250. x stops at -1 and y at
    // 40: the maximum wins over a minimum that lies above it.
    widget->GetDragTracker().target.y = {.minimum = 50, .maximum = 40};
    Drag(250, 150, 10, 300);
    EXPECT_EQ(widget->GetView()->GetScreenRect(), raster::IntRect::At(-1, 40, 200, 200));

    widget->SetGestureMode(GestureMode::Resize);
    Drag(100, 100, 130, 90);
    // The button is up by now, so this move must not resize.
    MoveTo(500, 500);
    EXPECT_EQ(widget->GetView()->GetScreenRect(), raster::IntRect::At(-1, 40, 230, 190));
}

TEST_F(GesturesTest, AThrowGlidesAsFarAsItsSpeedCarriesIt) {
    // Four reports drag 80 pixels to 180 and start no glide. Six drag 120 to 220, then glide
    // 250000 / 2800 = 89 further, to 309. A page height of 160 shifts that rest to 320, two whole
    // pages.
    const struct {
        int reports;
        int pageHeight;
        int restsAt;
    } cases[] = {{4, 0, 180}, {6, 0, 220 + 500 * 500 / 2800}, {6, 160, 320}};
    for (const auto& [reports, pageHeight, restsAt] : cases) {
        CWidget* widget = AddDraggable(GestureMode::Fling);
        widget->GetFlingScroller().pageHeight = pageHeight;
        Throw(reports);
        RunFor(600);
        EXPECT_NEAR(widget->GetView()->GetY(), restsAt, 12);
        widget->GetView()->Destroy();
    }
}

TEST_F(GesturesTest, WidgetsThatDieInMidDragOrMidGlideLeaveNoListenerBehind) {
    for (int i = 0; i < 6; ++i) {
        CWidget* widget = AddDraggable(i % 2 ? GestureMode::Move : GestureMode::Fling);
        i % 2 ? DragWithoutRelease(150, 150, 200, 200) : Throw(6);
        widget->GetView()->Destroy();
        // These events would reach a listener that had outlived its widget.
        MoveTo(300, 300);
        ButtonUp();
        RunFor(20);
    }
    CWidget* last = AddDraggable(GestureMode::Move);
    Drag(150, 150, 200, 150);
    EXPECT_EQ(last->GetView()->GetX(), 150);
}

}  // namespace
