// The boot menu, the date and time panel, and the lists of the tools.
#include "frontend/pages/page_manager.h"
#include "frontend/tools/boot_menu.h"
#include "frontend/tools/date_time_panel.h"
#include "tests/frontend/setup_fixture.h"
#include "uefi/base/format.h"

using namespace std::chrono_literals;
using namespace platform::keys;

namespace {

class PopupsTest : public SetupTest {
protected:
    // Reads the clock itself and not the panel. Seconds are left out, since time goes on between
    // saving and reading.
    static std::string Clock() {
        EFI_TIME now{};
        gRT->GetTime(&now, nullptr);
        return Format("%d-%02d-%02d %02d:%02d", now.Year, now.Month, now.Day, now.Hour, now.Minute);
    }

    // The page in front must have a node with this code, as the result of the search is used
    // unchecked.
    static uint64_t Field(ModelCode code) { return FindNodeByCode(gShownPage, code)->model.shown.Number(); }
};

TEST_F(PopupsTest, TheBootMenuSkipsDisabledEntriesAndComesBack) {
    int starts = 0;
    platform::RegisterApplication("disk 2", [&](EFI_HANDLE, EFI_SYSTEM_TABLE*) {
        ++starts;
        // Leaves other display modes behind, to check that setup comes back on the one that is
        // 1024 wide.
        platform::SetDisplayModes({{800, 600}, {1024, 768}});
        return EFI_SUCCESS;
    });
    EnterSetup();
    Open("Boot");
    // With the first option disabled, the Enter in the second menu must start "disk 2", which the
    // count of starts proves.
    Choose("Boot Option #1", "Disabled");
    RunInSetup(OpenBootMenu);
    Click("Cancel");
    EXPECT_EQ(gShownPage, gAdvancedPage);

    RunInSetup(OpenBootMenu);
    machine.Press(kEnter);
    machine.RunFor(1s);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(gShownPage, gAdvancedPage);
    EXPECT_EQ(platform::Screen().width, 1024);
}

TEST_F(PopupsTest, ThePanelFollowsTheClockUntilTypingAndThenSetsIt) {
    EnterSetup();
    RunInSetup(OpenDateTimePanel);
    const uint64_t first = Field(ModelCode::Second);
    machine.RunFor(3s);
    // Two of the three seconds are enough, as the panel may not show the last one yet.
    EXPECT_GE(Field(ModelCode::Second), first + 2);

    // The month. The clock starts in March 2024, a leap year, so day 30 is refused for February
    // but 29 is taken later on.
    machine.Type(u"2");
    machine.Press(kRight);
    machine.Type(u"30");  // Not in February.
    machine.Press(kRight);
    EXPECT_TRUE(Shows("Invalid Input Range"));
    machine.Press(kEnter);
    machine.Type(u"0");
    Click("Save");  // Refused too, and the click is lost.
    machine.Press(kEnter);
    machine.Type(u"29");
    machine.Press(kRight);
    const uint64_t stopped = Field(ModelCode::Second);
    // 2025 has no 29 February, so the day drops to 28, as the final check expects. The minute is
    // never typed and stays at 30.
    machine.Type(u"2025");
    machine.Press(kDown);
    machine.Type(u"23");
    machine.RunFor(3s);
    // Typing has stopped the panel from following the clock, so three more seconds change nothing.
    EXPECT_EQ(Field(ModelCode::Second), stopped);
    Click("Save");
    EXPECT_EQ(Clock(), "2025-02-28 23:30");
    EXPECT_EQ(gShownPage, gAdvancedPage);
}

TEST_F(PopupsTest, ThePanelStaysWhenTheClockRefuses) {
    EnterSetup();
    // Replaced before Save is clicked, so that the panel meets the error. It must then stay open
    // with the focus back on Save.
    gRT->SetTime = [](const EFI_TIME*) { return EFI_DEVICE_ERROR; };
    RunInSetup(OpenDateTimePanel);
    Click("Save");
    EXPECT_TRUE(Shows("The date and time could not be set."));
    machine.Press(kEnter);
    EXPECT_EQ(FocusedText(), "Save");
    machine.Press(kEsc);
    EXPECT_EQ(gShownPage, gAdvancedPage);
}

// Declared early because ToolList points to its methods, while the class itself takes ToolList as
// its parameter.
class ToolListTest;

// A list that opens, the code of its node, the page in front while it is open, and the page in front after a row.
struct ToolList {
    const char* name;
    void (ToolListTest::*open)();
    ModelCode list;
    ModelCode page;
    ModelCode pageAfter;
};

class ToolListTest : public PopupsTest, public testing::WithParamInterface<ToolList> {
public:
    // These are public because the table below takes their addresses from outside the class.
    void OpenTheBootMenu() { RunInSetup(OpenBootMenu); }
    void TakeAScreenshot() { machine.Press(kF12); }
    void OpenTheProfiles() { Open("Tool", {"Overclocking Profiles"}); }
};

// Only the screenshot popup closes on a bad row; the other two stay in front.
const ToolList kToolLists[] = {
    {"BootMenu", &ToolListTest::OpenTheBootMenu, ModelCode::CancelList, ModelCode::CancelPopup, ModelCode::CancelPopup},
    {"ScreenshotDrive", &ToolListTest::TakeAScreenshot, ModelCode::List, ModelCode::Popup, ModelCode::AdvancedPage},
    {"ProfileDrive", &ToolListTest::OpenTheProfiles, ModelCode::CancelList, ModelCode::ProfilePage,
     ModelCode::ProfilePage},
};

// Found by the test library through the namespace of ToolList, so failures print the name and not
// raw bytes.
void PrintTo(const ToolList& list, std::ostream* out) { *out << list.name; }

// A list box sends its row as a u16, and what it lists may have changed under it.
TEST_P(ToolListTest, ARowBeyondTheListDoesNothing) {
    const ToolList& tool = GetParam();
    EnterSetup();
    (this->*tool.open)();
    ASSERT_EQ(gShownPage->model.code, tool.page);
    // Compared with the count afterwards, so images started earlier do not matter.
    const size_t started = platform::StartedImages().size();
    RunInSetup([&] {
        WidgetBinding& list = FindNodeByCode(gShownPage, tool.list)->model;
        // Calls the handler directly with the first row past the end: a list of 3 texts has rows 0
        // to 2 and gets 3.
        list.payload.handler(list, {NodeAction::Activated, static_cast<uint32_t>(list.payload.list.texts.size())});
    });
    EXPECT_EQ(gShownPage->model.code, tool.pageAfter);
    EXPECT_EQ(platform::StartedImages().size(), started);
    // No screenshot or profile was written either.
    EXPECT_TRUE(usb.files.List().empty());
}

INSTANTIATE_TEST_SUITE_P(, ToolListTest, testing::ValuesIn(kToolLists),
                         [](const auto& test) { return test.param.name; });

}  // namespace
