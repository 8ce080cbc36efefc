#include <algorithm>
#include <tuple>

#include "engine/forms/options.h"
#include "engine/forms/records.h"
#include "engine/values/control_values.h"
#include "frontend/advanced/advanced_style.h"
#include "frontend/advanced/page_rows.h"
#include "frontend/advanced/tabs.h"
#include "frontend/bridge/engine_pages.h"
#include "frontend/bridge/engine_rows.h"
#include "frontend/dashboard/brisk_page.h"
#include "frontend/pages/page_manager.h"
#include "tests/frontend/setup_fixture.h"
#include "tests/gui/gui_fixture.h"
#include "tests/platform/display.h"
#include "uefi/base/text.h"

using namespace std::chrono_literals;
using namespace platform::keys;
using testing::Contains;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

namespace {

class AdvancedModeTest : public SetupTest {
protected:
    static std::string TextOf(AdvancedStyle style) {
        return ToAscii(FindNodeByClass(gAdvancedPage, style)->model.shown.Text());
    }
    static std::string SelectedTabText() { return ToAscii(SelectedTab()->shown.Text()); }
};

TEST_F(AdvancedModeTest, ArrowsGoRoundTheTabsFromTheStartPage) {
    EnterSetup();
    std::vector<std::string> visited;
    for (int step = 0; step < 9; ++step) {
        visited.push_back(SelectedTabText());
        EXPECT_EQ(gCurrentTabPage->model.formId, SelectedTab()->payload.tab.formId);
        machine.Press(kRight);
    }
    EXPECT_THAT(visited,
                ElementsAre("Main", "Tuning", "Advanced", "Monitor", "Boot", "Tool", "Exit", "My Favorites", "Main"));
}

// The compositor keeps its list of layers between passes and leaves out what opaque layers hide. Drawn again from
// nothing, without either, every tab and every move of the focus must give the same picture.
TEST_F(AdvancedModeTest, EveryTabAndFocusLooksAsAPlainCompositeOfItsViews) {
    EnterSetup();
    for (int tab = 0; tab < 9; ++tab) {
        EXPECT_TRUE(ShowsAPlainComposite()) << SelectedTabText();
        machine.Press({kDown, kDown});
        EXPECT_TRUE(ShowsAPlainComposite()) << SelectedTabText() << ", two rows down";
        machine.Press(kUp);
        machine.Press(kRight);
    }
}

// While the user looks at the first page, passes with nothing to do give the other tabs' pages their widgets, far
// sooner than the monitor's ticks would, and a page made ready so opens as it would have been built at its visit.
TEST_F(AdvancedModeTest, IdlePassesMakeEveryTabPageReadyBeforeItsVisit) {
    EnterSetup();
    const auto allReady = [] {
        return std::ranges::all_of(PageArea()->children, [](const auto& page) { return page->widget != nullptr; });
    };
    ASSERT_TRUE(machine.RunUntil(allReady, 100ms));
    EXPECT_GE(PageArea()->children.size(), 8u);
    Click("Boot");
    EXPECT_TRUE(Shows("Boot Option #1"));
    EXPECT_TRUE(ShowsAPlainComposite());
}

// A page shown again keeps the rows that it was bound to while nothing they read has changed. It still shows what
// changed while it was away: a value set elsewhere, and the time.
TEST_F(AdvancedModeTest, ReturnToATabShowsWhatChangedWhileItWasAway) {
    const auto shownTime = [] {
        const PageNode* prompt = NodeWith("System Time");
        const EFI_TIME time = FindNodeByCode(prompt->parent, ModelCode::Value)->model.shown.Time();
        return std::tuple{time.Hour, time.Minute, time.Second};
    };
    EnterSetup();
    const auto left = shownTime();
    Open("Tuning");
    const ControlRecord ratio = *NodeWith("CPU Core Ratio")->model.control;
    const ControlOptions offered = GetOptionList(ratio);
    ASSERT_GE(offered.options.size(), 2u);
    const size_t other = offered.options[0].value == ReadControlNumber(ratio) ? 1 : 0;
    Open("Advanced");
    machine.RunFor(3s);
    RunInSetup([&] { WriteControlNumber(ratio, offered.options[other].value); });

    Open("Tuning");
    EXPECT_EQ(ValueOf("CPU Core Ratio"), ToAscii(OptionText(offered, other)));
    Open("Main");
    EXPECT_NE(shownTime(), left);
}

// The board names the memory module on its page as the link to the page is followed.
TEST_F(AdvancedModeTest, PageShownAgainShowsATextThatItsDriverSetDuringACallback) {
    EnterSetup();
    Open("Tool", {"DIMM_A1"});
    EXPECT_TRUE(Shows("DIMM_A1"));
    machine.Press(kEsc);
    Activate("DIMM_B1");
    EXPECT_TRUE(Shows("DIMM_B1"));
    EXPECT_FALSE(Shows("DIMM_A1"));
}

TEST_F(AdvancedModeTest, TabRemembersItsSubPageAndBackReturnsToTheLink) {
    EnterSetup();
    Open("Advanced", {"Power Management"});
    EXPECT_TRUE(Shows("Advanced\\Power Management"));

    Click("Boot");
    EXPECT_FALSE(Shows("After Power Loss"));
    Click("Advanced");
    EXPECT_TRUE(Shows("After Power Loss"));

    machine.Press(kEnter);  // The back row has the focus.
    EXPECT_EQ(FocusedText(), "Power Management");
    EXPECT_EQ(FindNodeByClass(gCurrentTabPage, RowStyle::BackRow), nullptr);
}

TEST_F(AdvancedModeTest, HelpLineFollowsTheFocus) {
    EnterSetup();
    EXPECT_EQ(TextOf(AdvancedStyle::HelpLine), "Choose the language of setup.");
    Focus("Asset Tag");
    EXPECT_THAT(TextOf(AdvancedStyle::HelpLine), HasSubstr("identifies this computer"));
    Activate("Security");
    EXPECT_EQ(TextOf(AdvancedStyle::HelpLine), " ");
}

TEST_F(AdvancedModeTest, DialogReturnsToTheSameTabAndRow) {
    EnterSetup();
    Open("Tuning");
    Focus("CPU Core Ratio");
    machine.Press({kF1, kEsc});
    EXPECT_EQ(SelectedTabText(), "Tuning");
    EXPECT_EQ(FocusedText(), "CPU Core Ratio");
}

TEST_F(AdvancedModeTest, PageThatIsBuiltAgainKeepsItsFocusedRow) {
    EnterSetup();
    Open("Advanced", {"Onboard Devices"});
    Focus("Serial Port");
    RunInSetup([] {
        const uint16_t page = FrontEndCurrentPage();
        BuildPageItemList(page, page + 1);
        SwitchToTab(page);
    });
    EXPECT_EQ(FocusedText(), "Serial Port");
}

TEST_F(AdvancedModeTest, TabKeyReachesHeaderAndFooter) {
    EnterSetup();
    machine.Press({kTab, kRight});
    EXPECT_EQ(FocusedText(), "English");
    machine.Press(kTab);
    EXPECT_EQ(FocusedText(), "Last Modified");
    machine.Press(kTab);
    EXPECT_EQ(FocusedText(), "System Language");
}

TEST_F(AdvancedModeTest, HurriedAnimatedSwitchesLeaveOnePageInPlace) {
    board::form::Setup::kNoTabAnimation.Store(0);
    EnterSetup();
    machine.Press(kRight);
    EXPECT_GT(gCurrentTabPage->View()->GetX(), 0);
    machine.Press({kLeft, kRight, kRight});
    machine.RunFor(1s);
    for (const auto& page : PageArea()->children) {
        if (!page->View()) continue;
        EXPECT_EQ(page->View()->IsVisible(), page.get() == gCurrentTabPage);
        EXPECT_EQ(page->View()->GetX(), 0);
        EXPECT_EQ(page->View()->GetAlpha(), 255);
    }
    EXPECT_EQ(SelectedTabText(), "Advanced");
}

TEST_F(AdvancedModeTest, MonitorStartsFilledAndKeepsMeasuring) {
    EnterSetup();
    EXPECT_THAT(Texts(), Not(Contains("N/A")));
    const std::vector<std::string> first = Texts();
    EXPECT_TRUE(machine.RunUntil([&] { return Texts() != first; }, 10s));  // The simulated voltages waver.
}

// The monitor's frame is drawn on all four sides, and the screen has room for it and a margin to its right.
TEST_F(AdvancedModeTest, MonitorPanelShowsItsWholeFrameOnTheScreen) {
    EnterSetup();
    const raster::IntRect panel = FindNodeByClass(gAdvancedPage, AdvancedStyle::MonitorPanel)->View()->GetScreenRect();
    EXPECT_LT(panel.right, gAdvancedPage->View()->GetScreenRect().right);
    const platform::Picture& screen = platform::Screen();
    const int middle = (panel.top + panel.bottom) / 2;
    const uint32_t frame = screen.At(panel.left, middle);
    EXPECT_NE(frame, screen.At(panel.left + 2, middle));
    EXPECT_EQ(screen.At(panel.right - 1, middle), frame);
    EXPECT_EQ(screen.At((panel.left + panel.right) / 2, panel.top), frame);
}

TEST_F(AdvancedModeTest, TimingRowHasAColumnForEachChannel) {
    EnterSetup();
    Open("Tuning", {"DRAM Timing Control"});
    std::vector<uint32_t> columns;
    for (const auto& node : NodeWith("CAS Latency")->parent->children) {
        if (node->model.code != ModelCode::LiveValue) continue;
        columns.push_back(node->model.payload.number);
        EXPECT_FALSE(node->model.shown.Text().empty());
    }
    EXPECT_THAT(columns, ElementsAre(0, 1));
}

TEST_F(AdvancedModeTest, LogoCanBeLeftOut) {
    board::form::Setup::kOmitHeaderImage.Store(1);
    EnterSetup();
    EXPECT_EQ(FindNodeByClass(gAdvancedPage, AdvancedStyle::Logo), nullptr);
    EXPECT_NE(FindNodeByClass(gAdvancedPage, AdvancedStyle::Title), nullptr);
}

}  // namespace

TEST_F(AdvancedModeTest, APageBehindAWholeScreenPageIsHiddenAndComesBackAsItWas) {
    EnterSetup();
    const platform::Picture before = platform::Screen();
    machine.Press(kF7);
    ASSERT_EQ(gShownPage, gBriskPage);
    EXPECT_FALSE(gAdvancedPage->View()->IsVisible());

    // A dialog lets the page below it show through, so that page stays.
    machine.Press(kF1);
    EXPECT_TRUE(gBriskPage->View()->IsVisible());
    machine.Press({kEsc, kF7});
    ASSERT_EQ(gShownPage, gAdvancedPage);
    EXPECT_TRUE(gAdvancedPage->View()->IsVisible());
    EXPECT_FALSE(gBriskPage->View()->IsVisible());
    // The monitor at the right goes on changing.
    EXPECT_TRUE(platform::Screen().Part(0, 0, 830, 768) == before.Part(0, 0, 830, 768));
}
