/*
 * Puts widgets that move, animate or turn on a page and drives them with elapsed time and pointer
 * moves, then checks angles, rectangles, pixels and reported results. Each test stops at chosen
 * moments, often between two steps of a movement, so its waits and its expected numbers belong
 * together. Whole-screen copies serve where a picture must come back exactly, and single pixels or
 * ink bounds where only the geometry matters. The last test also plays the tool behind an image
 * window, through a table of callbacks.
 */
#include "gui/framework/compositor.h"
#include "gui/widgets/animated_image.h"
#include "gui/widgets/button.h"
#include "gui/widgets/dial_gauge.h"
#include "gui/widgets/image_window.h"
#include "gui/widgets/slide_out_panel.h"
#include "gui/widgets/transition_image.h"
#include "resources/picture_ids.h"
#include "tests/gui/widgets/widget_fixture.h"
#include "uefi/vendor/hosted_window.h"

namespace {

using namespace std::chrono_literals;
using raster::IntRect;
namespace keys = platform::keys;

constexpr auto kLeftLit = static_cast<uint16_t>(Picture::SwitchOn);
constexpr auto kRightLit = static_cast<uint16_t>(Picture::SwitchOffFocused);

TEST_F(WidgetTest, FramesFollowTheClockHoweverFewThePasses) {
    auto* fan = Add<CAnimatedImage>(page, {Box(10, 10, 31, 31)});
    uint64_t heard = 0;
    fan->SetTickCallback([&](uint64_t ticks) { heard = ticks; });
    fan->SetAnimatedImageSpeed(AnimationSpeed::SlowFan);
    fan->RunAnimatedImage(true);
    // 406 ms hold twelve whole ticks of 33 ms, and the spare 10 ms keep the check away from a
    // tick's edge.
    RunFor(33 * 12 + 10);
    EXPECT_EQ(heard, 12u);
    // The clock jumps by 31 ticks with a single pass after it. The count must still reach 12 + 31
    // = 43, and the angle 43 * 24 = 1032, which is 312 after two full turns.
    platform::PassTime(33ms * 31);
    Pass();
    EXPECT_EQ(heard, 43u);
    EXPECT_EQ(fan->GetShownImage(), 1854 - 3);
    EXPECT_EQ(fan->GetAngle(), 43 * 24 % 360);

    // Stopping keeps the frame that was showing but sets the angle back to 0.
    fan->RunAnimatedImage(false);
    RunFor(100);
    EXPECT_EQ(fan->GetShownImage(), 1854 - 3);
    EXPECT_EQ(fan->GetAngle(), 0);
}

TEST_F(WidgetTest, ASpinnerRedrawsOnlyItselfAndOnlyAtItsTicks) {
    auto* spinner = Add<CAnimatedImage>(page, {Box(100, 100, 40, 40)});
    spinner->SetFixedImage(static_cast<uint16_t>(Picture::ChevronUpLit));
    spinner->RunAnimatedImage(true);
    Pass();
    const platform::Picture upright = platform::Screen();
    const uint64_t before = platform::PixelsDrawn();
    RunFor(5 * 50 + 20);
    EXPECT_FALSE(platform::Screen() == upright);
    // Five ticks may each repaint the widget's 1600 pixels, so more than 8000 means that something
    // around it was drawn too.
    EXPECT_LE(platform::PixelsDrawn() - before, 5u * 40 * 40);
    // With the first five ticks this makes fifteen, and the screen must then match the upright
    // picture again.
    RunFor(10 * 50);
    EXPECT_TRUE(platform::Screen() == upright);
}

TEST_F(WidgetTest, TransitionsEndOnTheNewPictureAlsoWhenInterrupted) {
    auto* picture = Add<CTransitionImage>(page, {Box(100, 100, 120, 26), {Attr::Image, kRightLit}});
    Pass();
    const platform::Picture atRest = platform::Screen();
    const auto start = [&](TransitionMode mode) {
        picture->SetMode(mode);
        picture->SetOutgoingImage(kLeftLit);
        picture->SetTransitionImage(kRightLit);
        picture->StartTransition();
    };

    start(TransitionMode::Slide);
    RunFor(200);
    EXPECT_EQ(InkOf({0, 0, 400, 200}).right, 220);
    EXPECT_FALSE(platform::Screen() == atRest);
    // This starts while the slide is still under way. The wipe must begin afresh, showing about 60
    // of the 120 pixels after 200 ms, and leave nothing of the slide behind.
    start(TransitionMode::Wipe);
    RunFor(200);
    EXPECT_NEAR(InkOf({0, 0, 400, 200}).Width(), 60, 4);
    RunFor(250);
    EXPECT_TRUE(platform::Screen() == atRest);

    Click(picture->GetView());
    picture->SetVisualState(VisualState::Greyed);
    Click(picture->GetView());
    // Only the first click reports, because the widget is greyed before the second. It carries no
    // value, so it is recorded as "commit".
    EXPECT_EQ(TakeResults(), Texts{"commit"});
}

TEST_F(WidgetTest, ThePanelOpensAtItsCornerAndClosesToTheLeft) {
    auto* panel = Add<CScrollContainer>(page, {Box(800, 100, 100, 300), {Attr::Orientation, ScrollAxis::Vertical}});
    CButton* buttons[] = {Add<CButton>(panel, {Size(60, 30)}), Add<CButton>(panel, {Size(60, 30)})};
    for (CButton* button : buttons) button->SetFocusable(true);
    // The panel spans x 800 to 900 from y 100. Each of these two points misses the upper right
    // corner on one axis only, while 890, 110 further down lies inside on both.
    MoveTo(879, 110);
    MoveTo(890, 121);
    EXPECT_FALSE(panel->IsOpen());

    MoveTo(890, 110);
    RunFor(350);
    // An eighth of the width is showing here: 900 - 12 = 888, give or take 2.
    EXPECT_NEAR(panel->GetView()->GetX(), 900 - 100 / 8, 2);
    RunFor(400);
    EXPECT_EQ(buttons[1]->GetView()->GetScreenRect(), IntRect::At(800, 130, 60, 30));
    Focus(buttons[0]);
    Press(keys::kDown);
    EXPECT_EQ(Focused(), buttons[1]);

    MoveTo(890, 200);
    // Leaving over the lower edge keeps the panel open; only the later move out to the left closes
    // it.
    MoveTo(890, 500);
    EXPECT_TRUE(panel->IsOpen());
    MoveTo(890, 200);
    MoveTo(700, 200);
    RunFor(750);
    EXPECT_FALSE(panel->GetView()->IsVisible());
    EXPECT_EQ(GetFocusChain().Navigate(FocusStep::FirstEnabled), nullptr);
}

TEST_F(WidgetTest, TheDialDrawsItsScaleAndTurnsItsNeedles) {
    auto* dial = Add<CLineChart>(page, {Box(100, 100, 200, 200), {Attr::StartAngle, 0}, {Attr::EndAngle, 180}});
    dial->SetItemClass(ItemClass::Unsigned16);
    dial->SetValue(WidgetValue::OfNumber(450));
    Pass();
    EXPECT_EQ(dial->GetNeedleAngle(), 180);
    EXPECT_EQ(TextOf(dial->GetLabel()), "450");
    // The centre is 200, 200, and these points lie 76 pixels to its right, below it and to its
    // left. Angles thus start at the right and grow clockwise.
    for (const auto& [x, y] : {std::pair{276, 200}, {200, 276}, {124, 200}}) EXPECT_EQ(PixelAt(x, y), 0xD06515u);
    EXPECT_TRUE(InkOf({100, 100, 300, 185}).IsEmpty());

    dial->ApplyAttributes(BuildAttributeList({{Attr::EndAngle, 0}}));
    dial->SetValue(WidgetValue::OfNumber(900));
    Pass();
    EXPECT_EQ(dial->GetNeedleAngle(), 90);
    EXPECT_EQ(PixelAt(200, 276), 0u);
}

TEST_F(WidgetTest, TheImageWindowFollowsItsToolAndTellsItOfADrag) {
    // The callbacks are plain function pointers and can't capture, so the position they share has
    // to be static.
    static uint32_t areaX = 200, areaY = 150;
    HostedWindowProtocol tool{
        .GetAreaSize = [](auto*, uint32_t* width,
                          uint32_t* height) { return *width = 300, *height = 100, EFI_SUCCESS; },
        .SetAreaPosition = [](auto*, uint32_t, uint32_t y, uint32_t x) { return areaX = x, areaY = y, EFI_SUCCESS; },
        .GetAreaPosition = [](auto*, uint32_t, uint32_t* y,
                              uint32_t* x) { return *x = areaX, *y = areaY, EFI_SUCCESS; },
        .GetPixels =
            [](auto*, void** pixels) {
                std::fill_n(static_cast<uint32_t*>(*pixels), 300 * 100, 0x00102030);
                return EFI_SUCCESS;
            }};
    auto* window = Create<CImageWindow>(PageArea(), tool);
    window->UpdateHostWindowImage();
    Drag(300, 200, 400, 300);
    // The frame adds 2 pixels at the left, right and bottom and 20 at the top. A drag that starts
    // inside the picture leaves the window where it was.
    EXPECT_EQ(window->GetView()->GetScreenRect(), IntRect::At(198, 130, 304, 122));
    EXPECT_EQ(PixelAt(200, 150), 0x102030u);

    window->UpdateHostWindowImage(Bytes(300 * 100 * 4, 0x40));
    Drag(300, 140, 1000, 240);
    // This drag starts in the strip above the picture. Moving by 700 would put x at 898, but the
    // window stops at 720, where its right edge is 1024. The tool hears 720 + 2 and 230 + 20.
    EXPECT_EQ(window->GetView()->GetScreenRect(), IntRect::At(720, 230, 304, 122));
    EXPECT_EQ(std::pair(areaX, areaY), std::pair(722u, 250u));
    EXPECT_EQ(PixelAt(722, 250), 0x404040u);
}

}  // namespace
