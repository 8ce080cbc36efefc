#include "board/platform/keyboard.h"
#include "gui/framework/compositor.h"
#include "gui/framework/window_manager.h"
#include "tests/gui/gui_fixture.h"

namespace {

namespace keys = platform::keys;

// Writes down what reaches it, as in "a:press(5,6) ".
struct Probe : CComponent {
    Probe(CView* parent, std::string name, std::string& log) : CComponent{parent}, name{std::move(name)}, log{log} {}

    void Note(const std::string& what) {
        log += name + ":" + what + " ";
        if (what.starts_with(trigger)) std::exchange(reaction, [] {})();
    }
    void Note(const std::string& what, const PointerEvent& event) {
        Note(what + "(" + std::to_string(event.x) + "," + std::to_string(event.y) + ")");
    }
    void OnPress(const PointerEvent& event) override { Note("press", event); }
    void OnRelease(const PointerEvent&) override { Note("release"); }
    void OnReleaseOutside(const PointerEvent&) override { Note("outside"); }
    void OnClick(const PointerEvent&) override { Note("click"); }
    void OnThirdButton(const PointerEvent&) override { Note("third"); }
    void OnDrag(const PointerEvent&) override { Note("drag"); }
    void OnHover(const PointerEvent&) override { Note("hover"); }
    void OnLeave(const PointerEvent&) override { Note("leave"); }
    void OnFocusGained() override { Note("gained"); }
    void OnFocusLost() override { Note("lost"); }
    void OnEvent(ViewEvent) override { Note("event"); }
    bool OnKey(KeyActionCode action) override {
        Note("key" + std::to_string(static_cast<int>(action)));
        return takesKeys;
    }

    std::string name;
    std::string& log;
    bool takesKeys = false;
    std::string trigger;
    std::function<void()> reaction = [] {};
};

class InputTest : public GuiTest {
protected:
    Probe* Add(CView* parent, const std::string& name, raster::IntRect place) {
        auto* probe = Create<Probe>(parent, name, log_);
        probe->GetView()->SetPosition(place.left, place.top);
        probe->GetView()->SetSize(place.Width(), place.Height());
        probe->GetView()->SetHitTestable(true);
        if (parent != PageArea()) chain.AddFocusable(probe->GetView(), true);
        return probe;
    }
    std::string TakeLog() { return std::exchange(log_, ""); }

    std::string ChainOrder() {
        std::string order;
        for (CView* view = chain.Navigate(FocusStep::First); view; view = chain.Navigate(FocusStep::Next)) {
            chain.SetFocus(view);
            order += static_cast<Probe*>(view->GetComponent())->name;
        }
        return order;
    }

    std::string log_;
    CFocusChain& chain = GetFocusChain();
    Probe* page = Add(PageArea(), "page", {0, 0, 500, 500});
    Probe* a = Add(page->GetView(), "a", {0, 0, 100, 100});
    Probe* b = Add(page->GetView(), "b", {200, 0, 300, 100});
};

TEST_F(InputTest, AClickMovesTheFocusAndAnUnclaimedPressClimbsWithItsOwnCoordinates) {
    chain.FocusFirst();
    Click(205, 6);
    EXPECT_EQ(TakeLog(), "a:gained b:hover b:press(5,6) a:outside b:release a:lost b:gained b:click b:hover ");

    CView* plain = Create<CComponent>(AddBox(b->GetView(), {10, 10, 90, 90}))->GetView();
    plain->SetSize(50, 50);
    plain->SetHitTestable(true);
    Report({.x = 213, .y = 14, .primary = true});
    EXPECT_EQ(TakeLog(), "b:press(3,4) ");
}

TEST_F(InputTest, WhatIsAndIsNotAClick) {
    const struct {
        std::vector<PointerState> reports;
        bool click;
    } cases[] = {
        {{{30, 30, true}, {50, 10}}, true},
        {{{30, 30, true}, {51, 30}}, false},
        {{{30, 30, true}, {31, 30, true}, {30, 30}}, false},
        {{{30, 30, true}, {5, 5, true}, {5, 5}}, false},
        {{{30, 30, true, true}, {30, 30, false, true}, {30, 30}}, true},
        {{{30, 30, true}, {5000, 30}}, false},
    };
    chain.SetFocus(b->GetView());
    for (const auto& [reports, click] : cases) {
        for (const PointerState& report : reports) Report(report);
        const std::string log = TakeLog();
        EXPECT_TRUE(log.find("a:release") != log.npos) << log;
        EXPECT_EQ(log.find("a:click") != log.npos, click) << log;
        chain.SetFocus(b->GetView());
    }
}

TEST_F(InputTest, ReleasingCapturesEndsAPressWithoutAClickAndDropsGestures) {
    struct Gesture : PointerListener {
        void PointerMove(int, int) override { ++moves; }
        int moves = 0;
    } gesture;
    GetEventLoop().AddPointerListener(gesture);
    Report({3, 3, true});
    Report({4, 4, true});
    GetEventLoop().ReleasePointerCaptures();
    Report({4, 4});
    EXPECT_EQ(TakeLog(), "a:press(3,3) a:drag a:release a:hover ");
    EXPECT_EQ(gesture.moves, 1);
}

TEST_F(InputTest, KeysGoToTheFocusThenItsAncestorsElseToTheFallback) {
    Press(keys::kUp);
    GetCompositor().SetKeyFallbackView(b->GetView());
    Report({.wheelUp = true, .wheelDown = true});
    EXPECT_EQ(TakeLog(), "b:key3 ");

    chain.FocusFirst();
    Press(keys::kDown);
    a->GetView()->SetForwardKeysToNext(true);
    b->takesKeys = true;
    Press(keys::kLeft);
    EXPECT_EQ(TakeLog(), "a:gained a:key4 page:key4 b:key1 ");
}

// The key-code protocol hands over every key at once. Behind a slow pass a held arrow must not run on, but nothing that
// a person types ahead may be lost or land in another field.
TEST_F(InputTest, RepeatedKeysAreDroppedOnlyWithTheKeyCodeProtocolAndOnlyWhenTheyTypeNothing) {
    struct Recorder : KeyListener {
        void OnKeyAction(KeyActionCode action) override { actions.push_back(action); }
        std::vector<KeyActionCode> actions;
    };
    using enum KeyActionCode;
    const struct {
        std::initializer_list<platform::Key> keys;
        std::vector<KeyActionCode> withKeyCodes;
    } cases[] = {
        {{u'x', u'-', u' ', keys::kBackspace, keys::kBackspace}, {Letter, Minus, Space, Backspace, Backspace}},
        {{keys::kDown, keys::kDown, keys::kDown, keys::kEnter, keys::kTab}, {Down, Select, Tab}},
        {{keys::kDown, u'7', keys::kDown, u'k'}, {Down, Digit, Down, ScrollHelpUp}},
        {{u'a', u'b', u'c', keys::kEnter, keys::kEnter}, {Letter, Letter, Letter, Select}},
    };
    for (const bool keyCodes : {false, true}) {
        if (keyCodes) board::InstallKeyCodeInput();
        for (const auto& [typed, withKeyCodes] : cases) {
            Recorder recorder;
            CEventLoop loop;
            loop.AddKeyListener(recorder);
            platform::TypeAhead(typed);
            while (loop.PollKeys()) {
            }
            EXPECT_EQ(recorder.actions.size(), keyCodes ? withKeyCodes.size() : typed.size());
            if (keyCodes) {
                EXPECT_EQ(recorder.actions, withKeyCodes);
            }
            EXPECT_FALSE(loop.PollPointer());
        }
    }
}

TEST_F(InputTest, TheChainKeepsEveryEntryThroughInsertionsAndMoves) {
    CView* c = Add(page->GetView(), "c", {})->GetView();
    CView* d = Create<Probe>(page->GetView(), "d", log_)->GetView();
    CView* e = Create<Probe>(page->GetView(), "e", log_)->GetView();
    chain.InsertAfter(c, std::array{d, e});
    EXPECT_EQ(chain.Navigate(FocusStep::Last), e);
    chain.MoveNodes(std::array{d, b->GetView(), page->GetView()});
    chain.MoveNodes({});
    EXPECT_EQ(ChainOrder(), "adbce");

    chain.RemoveRange(b->GetView(), std::array{c, e});
    EXPECT_EQ(chain.GetFocusedView(), nullptr);
    chain.AddFocusable(a->GetView(), false);
    chain.EnsureFocus();
    chain.SetFocus(a->GetView());
    EXPECT_EQ(chain.GetFocusedView(), d);
    EXPECT_EQ(chain.Navigate(FocusStep::Previous), nullptr);
}

// Views that go leave entries behind, which must not catch the views that come after them.
TEST_F(InputTest, ALongChainKeepsItsOrderAsViewsComeAndGo) {
    constexpr int kViews = 300;
    constexpr int kGoneEvery = 3;
    std::vector<CView*> expected{a->GetView(), b->GetView()};
    std::vector<CView*> gone;
    for (int i = 0; i < kViews; ++i) {
        CView* view = Add(page->GetView(), "v", {})->GetView();
        (i % kGoneEvery == 0 ? gone : expected).push_back(view);
    }
    for (CView* view : gone) view->Destroy();
    for (int i = 0; i < kViews; ++i) expected.push_back(Add(page->GetView(), "w", {})->GetView());
    chain.MoveNodes(std::array{expected[2], expected.back()});
    CView* moved = expected.back();
    expected.pop_back();
    expected.insert(expected.begin() + 3, moved);
    chain.AddFocusable(expected[1], false);

    std::vector<CView*> order;
    for (CView* view = chain.Navigate(FocusStep::First); view; view = chain.Navigate(FocusStep::Next)) {
        chain.SetFocus(view);
        order.push_back(chain.GetFocusedView() == view ? view : nullptr);
    }
    expected.erase(expected.begin() + 1);  // Disabled: Next passes it over, and SetFocus refuses it.
    EXPECT_EQ(order, expected);
}

class PageFreedBy : public InputTest, public testing::WithParamInterface<const char*> {};

TEST_P(PageFreedBy, AHandlerLeavesNothingDangling) {
    const Weak<CView> pageView{page->GetView()};
    GetCompositor().SetKeyFallbackView(pageView);
    gLastFocusedView = a->GetView();
    a->trigger = GetParam();
    a->reaction = [&] { pageView->Destroy(); };

    chain.FocusFirst();
    Click(5, 5);
    Press(keys::kDown);
    PageArea()->BroadcastEvent(ViewEvent::Expand);
    Click(205, 5);
    EXPECT_FALSE(pageView);
    EXPECT_FALSE(gLastFocusedView);
    EXPECT_EQ(chain.Navigate(FocusStep::First), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Events, PageFreedBy,
                         testing::Values("gained", "hover", "press", "release", "click", "key", "event", "leave",
                                         "outside", "lost"));

}  // namespace
