/*
 * Drives the fan page with keys, clicks and drags, and compares the focus, the edited form values
 * and the speeds that the board gives for a fan. Each test starts on the page, opened with F6 from
 * setup. Speeds are asked for at a fixed temperature, so a difference can come only from the fan's
 * settings. Mode changes act at once, while a manual curve acts after Apply, and values reach the
 * stored variables only when setup is saved.
 */
#include "frontend/fans/fan_page.h"

#include "board/sensors/sensors.h"
#include "frontend/fans/fan_page_style.h"
#include "frontend/pages/page_manager.h"
#include "tests/frontend/setup_fixture.h"

namespace {

using namespace board::form::Vento;
using namespace platform::keys;

class FanPageTest : public SetupTest {
protected:
    void SetUp() override {
        EnterSetup();
        machine.Press(kF6);
        ASSERT_EQ(gShownPage, gFanPage);
    }

    // From and to degrees and percent.
    void DragPoint(int fromDegrees, int fromPercent, int degrees, int percent) {
        // The chart's origin is at (335, 500), with 495 pixels for 100 degrees and 246 for 100
        // percent. Adding 50 before the division rounds to the nearest pixel. The point at 50
        // degrees and 45 percent lies at x = 335 + 248 = 583 and y = 500 - 111 = 389, as y grows
        // downwards.
        const auto x = [](int t) { return 335 + (t * 495 + 50) / 100; };
        const auto y = [](int p) { return 500 - (p * 246 + 50) / 100; };
        machine.Drag(x(fromDegrees), y(fromPercent), x(degrees), y(percent));
    }

    static uint32_t CpuFanSpeed() { return board::FanSpeedAt(FanId::Cpu, 45); }
};

TEST_F(FanPageTest, TheSliderChangesTheFansSpeedAtOnce) {
    EXPECT_EQ(FocusedText(), "Standard");
    const uint32_t standard = CpuFanSpeed();
    machine.Press(kRight);
    EXPECT_LT(CpuFanSpeed(), standard);
    machine.Press(kRight);
    EXPECT_GT(CpuFanSpeed(), standard);
    EXPECT_EQ(kCpuMode.Edited(), 2);
    Click("Full Speed");
    EXPECT_EQ(CpuFanSpeed(), 2400u);

    // Leaving the page and opening it again must bring the slider back to the edited mode, not to
    // Standard.
    machine.Press({kEsc, kF6});
    EXPECT_EQ(FocusedText(), "Full Speed");
    Click("CHA1 FAN");
    // Each fan has its own mode, so the CPU fan's Full Speed leaves the chassis fan at Standard.
    EXPECT_EQ(FocusedText(), "Standard");
    EXPECT_EQ(kChassisMode.Edited(), 0);
}

// Down goes through the page from the top and round, Up the other way, past what cannot be used; each part is entered
// at its end, and the slider at the fan's mode.
TEST_F(FanPageTest, TheArrowsGoRoundThePageAndReachEveryFan) {
    using Visits = std::vector<std::string>;
    const auto walk = [&](platform::Key key) {
        Visits visited;
        // Five stops and one more press, which shows that the focus comes round to where it began.
        for (int step = 0; step < 6; ++step) {
            machine.Press(key);
            visited.push_back(FocusedText());
        }
        return visited;
    };
    EXPECT_EQ(walk(kDown), (Visits{"Exit (ESC)", "Optimize All", "CPU FAN", "CHA1 FAN", "Standard", "Exit (ESC)"}));
    EXPECT_EQ(walk(kUp), (Visits{"Standard", "CHA1 FAN", "CPU FAN", "Optimize All", "Exit (ESC)", "Standard"}));

    machine.Press({kUp, kEnter, kRight});
    EXPECT_EQ(kChassisMode.Edited(), 1);
    EXPECT_EQ(kCpuMode.Edited(), 0);
    machine.Press({kRight, kRight, kRight});
    EXPECT_EQ(FocusedText(), "Manual");
    machine.Press(kUp);
    EXPECT_EQ(FocusedModel()->node->style, FanStyle::Switch) << "the chassis fan's control type, above the chart";
    // The switch has no text, so it is the empty last visit. It is a sixth stop, so here six
    // presses lead once round and back to it.
    EXPECT_EQ(walk(kUp), (Visits{"CHA1 FAN", "CPU FAN", "Optimize All", "Exit (ESC)", "Manual", ""}));
}

TEST_F(FanPageTest, ADraggedCurveCountsOnlyOnceAppliedAndIsSaved) {
    Click("Manual");
    const uint32_t before = CpuFanSpeed();
    EXPECT_EQ(StateOf("Apply"), VisualState::Greyed);

    DragPoint(50, 45, 60, 30);
    Click("Undo");
    EXPECT_EQ(StateOf("Apply"), VisualState::Greyed);
    // Undo put the point back, so the same drag has to start from the same place again.
    DragPoint(50, 45, 60, 30);
    EXPECT_EQ(CpuFanSpeed(), before);
    Click("Apply");
    // Moving the middle point to a higher temperature and a lower duty lowers the curve at the 45
    // degrees where the speed is read.
    EXPECT_LT(CpuFanSpeed(), before);

    machine.Press({kEsc, kF10, kEnter});
    ASSERT_EQ(machine.RunToEnd(), platform::Machine::State::Reset);
    EXPECT_EQ(kCpuMode.Stored(), 3);
    EXPECT_EQ(kCpuMiddleTemperature.Stored(), 60);
    EXPECT_EQ(kCpuMiddleDuty.Stored(), 30);
}

TEST_F(FanPageTest, OnlyAVoltageDrivenChassisFanCanBeSwitchedOff) {
    Click("CHA1 FAN");
    Click("Manual");
    EXPECT_EQ(StateOf("Fan off"), VisualState::Hidden);

    // The switch has no text to click by, so its place on the screen is given.
    machine.Click(800, 217);  // The switch's DC half.
    EXPECT_EQ(kChassisControl.Edited(), 2);
    ASSERT_EQ(StateOf("Fan off"), VisualState::Normal);
    machine.Press({kDown, kEnter});
    Click("Apply");
    EXPECT_EQ(board::FanSpeedAt(FanId::Chassis, 25), 0u);
    EXPECT_EQ(kChassisFanOff.Edited(), 1);

    Click("CPU FAN");
    EXPECT_EQ(StateOf("Fan off"), VisualState::Hidden);
}

TEST_F(FanPageTest, OptimizingLetsTheCurveGoDownToTheCalibratedDuty) {
    Click("Optimize All");
    Click("Manual");
    // The point is pulled straight down to 0 percent, but it stops at 12, the lowest duty that the
    // optimizing found for this fan.
    DragPoint(30, 20, 30, 0);
    Click("Apply");
    EXPECT_EQ(kCpuLowerDuty.Edited(), 12);
}

}  // namespace
