/*
 * Checks timers, modal loops and animations against the test platform's clock. A test starts
 * something, lets time go by with platform::PassTime or RunFor, and runs passes in which the event
 * loop makes the callbacks that the test counts or logs. The timer table and the loop are shared
 * between tests, so what one leaves there the next one meets.
 */
#include <limits>
#include <vector>

#include "gui/framework/animation.h"
#include "gui/framework/clock.h"
#include "gui/framework/timers.h"
#include "tests/gui/gui_fixture.h"

namespace {

using namespace std::chrono_literals;
using TimeTest = GuiTest;

TEST_F(TimeTest, TheClockIsExactAfterYearsOfTicks) {
    const uint64_t frequency = GetTscFrequency();
    EXPECT_NEAR(frequency, 3e9, 1e7);
    // At 3e9 ticks a second the argument is near 3e18 and fits in 64 bits, but 1000 times that
    // does not, so multiplying before dividing would wrap.
    EXPECT_EQ(GetMilliseconds(frequency * 1'000'000'000 + frequency / 4), 1'000'000'000'250u);
}

TEST_F(TimeTest, ALateTimerCatchesUpAndKeepsItsPhase) {
    int fired = 0;
    CallbackTimer timer;
    timer.Start(1, [&] { ++fired; });
    platform::PassTime(350ms);
    Pass();
    EXPECT_EQ(fired, 3);
    // Now 405 ms after the start: the fourth tick was due at 400. Counting anew from the late pass
    // at 350 would put it at 450.
    platform::PassTime(55ms);
    Pass();
    EXPECT_EQ(fired, 4);
}

TEST_F(TimeTest, AFullTableAndFreedViewsDoNoHarm) {
    CTimerManager& timers = GetTimerManager();
    int fired = 0;
    std::vector<TimerId> taken;
    for (int i = 0; i < 64; ++i) taken.push_back(timers.AddCallbackTimer([&] { ++fired; }, 10));
    const TimerId refused = timers.AddCallbackTimer([] {}, 1);
    EXPECT_EQ(refused, kNoTimer);
    timers.RemoveTimer(refused);

    CView* view = Create<CComponent>(PageArea())->GetView();
    timers.AddViewTimer(view, 1, 0);
    view->Destroy();
    // Timers of ten ticks fire at 1000 and 2000 ms. The spare 50 ms keeps the second firing clear
    // of the end.
    RunFor(2050);
    EXPECT_EQ(fired, 2 * 64);
    // The table outlives the test, and the timers count into this frame.
    for (const TimerId timer : taken) timers.RemoveTimer(timer);
}

TEST_F(TimeTest, ATimerOfLessThanOneTickIsRefused) {
    CTimerManager& timers = GetTimerManager();
    CView* view = Create<CComponent>(PageArea())->GetView();
    for (const int ticks : {std::numeric_limits<int>::min(), -1, 0, 1}) {
        SCOPED_TRACE(ticks);
        const bool taken = ticks > 0;
        // Declared before the timer, so that it outlives the callback that refers to it.
        int fired = 0;
        CallbackTimer timer;
        timer.Start(ticks, [&] { ++fired; });
        EXPECT_EQ(timer.IsRunning(), taken);
        const TimerId viewTimer = timers.AddViewTimer(view, ticks, 0);
        EXPECT_EQ(viewTimer != kNoTimer, taken);
        RunFor(3 * CTimerManager::kTickMs);
        EXPECT_EQ(fired, taken ? 3 : 0);
        timers.RemoveTimer(viewTimer);
    }
}

TEST_F(TimeTest, ANestedDialogEndsAloneAndDoesNotRefireTheTimerThatOpenedIt) {
    CEventLoop& loop = GetEventLoop();
    std::string log;
    CallbackTimer opener;
    CallbackTimer closer;
    uint64_t opened = 0;
    opener.Start(1, [&] {
        opened = GetMilliseconds();
        log += "open ";
        loop.RunModalLoop();
        log += "inner-done ";
        // Without this the opener would fire again before the closer's second turn, five ticks
        // later, and log another "open".
        opener.Stop();
    });
    closer.Start(5, [&] {
        log += "end ";
        loop.EndModalLoop();
    });
    loop.RunModalLoop();
    EXPECT_EQ(log, "open end inner-done end ");
    // From the first tick to the tenth, whatever the phase of the ticks that earlier tests left.
    EXPECT_NEAR(GetMilliseconds() - opened, 9 * CTimerManager::kTickMs, 5);
}

TEST_F(TimeTest, AnimationsFollowTheClockAndPausesDoNotCount) {
    double shown = -1;
    CAnimationListenerAdapter animation{1000, EaseInCubic, [&](double eased) { shown = eased; }};
    animation.StartAnimation();
    // No pass runs before Stop, so Stop itself has to count these 250 ms. With the 250 after
    // Resume that makes half the run, and 0.5 cubed is 0.125.
    platform::PassTime(250ms);
    animation.Stop();
    RunFor(2000);
    animation.Resume();
    platform::PassTime(250ms);
    Pass();
    EXPECT_NEAR(shown, 0.125, 0.005);

    RunFor(600);
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(GetEventLoop().IsPhaseRequested(Phase::Animate));
}

TEST_F(TimeTest, AnAutoReversingRunEndsAtOneAndThenFalls) {
    std::vector<int> percents;
    CAnimationListenerAdapter animation{1000, EaseLinear,
                                        [&](double p) { percents.push_back(int(p * 10 + 0.5) * 10); }};
    animation.autoReverse = true;
    animation.StartAnimation();
    // The 710 ms steps surely pass the end of a run, and rounding to tens hides the 10 ms too
    // many. The falling run goes 70, then reports 100 as it ends, like the rising one.
    for (const auto wait : {300ms, 710ms, 300ms, 710ms, 300ms}) {
        platform::PassTime(wait);
        Pass();
    }
    EXPECT_EQ(percents, (std::vector{30, 100, 70, 100, 30}));
}

TEST_F(TimeTest, AnAnimationMayRestartOrDestroyItself) {
    auto earlier = std::make_unique<CAnimationListenerAdapter>();
    auto animation = std::make_unique<CAnimationListenerAdapter>(50, EaseLinear, nullptr);
    int ends = 0;
    // The third end destroys the animation together with this callback while it is still being
    // called, so the caller may touch neither afterwards.
    animation->onEnded = [&] { ++ends < 3 ? animation->StartAnimation() : animation.reset(); };
    earlier->StartAnimation();
    animation->StartAnimation();
    earlier.reset();  // A restart must not take the slot that this frees as a second one.
    RunFor(400);
    EXPECT_EQ(ends, 3);
}

}  // namespace
