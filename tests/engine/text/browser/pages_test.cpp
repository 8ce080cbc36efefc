// The browser on the board's own pages.
#include <gmock/gmock.h>

#include "board/form_ids.h"
#include "engine/boot/security/drive_security.h"
#include "engine/boot/security/passwords.h"
#include "engine/forms/conditions.h"
#include "engine/forms/options.h"
#include "engine/hii_strings.h"
#include "engine/text/browser/services.h"
#include "engine/text/page_defaults.h"
#include "engine/values/changes.h"
#include "tests/engine/text/browser/browser_fixture.h"

using namespace platform;
using namespace platform::keys;
using namespace std::chrono_literals;
namespace Setup = board::form::Setup;

namespace {

constexpr uint16_t kSecurityForm = 0x2730;
constexpr uint16_t kDevicesForm = 0x2739;
constexpr uint16_t kPowerForm = 0x273A;
constexpr uint16_t kBootForm = 0x271F;
constexpr uint16_t kCsmForm = 0x2763;

EFI_TIME Clock() {
    EFI_TIME time{};
    gRT->GetTime(&time, nullptr);
    return time;
}

class BrowserPagesTest : public BrowserTest {
protected:
    void ClickLegend(std::u16string_view line) { Point(FindOnConsole(line).value(), TextPointerEvent::Click); }
    /// Makes the current page's list row of that kind stand for one element, and follows it.
    void FollowListRow(SpecialKind kind, uint16_t element) {
        for (ControlRecord* row : GetPageRecord(gApplication->currentPage)->controls) {
            const auto special = FindSpecialCondition(*row);
            if (!special || special->record->kind != kind || row->type != ControlType::PageLink) continue;
            SetSpecialValue(*row, element);
            Focus(HiiText(row->hiiHandle, row->prompt));
            return machine.Press(kEnter);
        }
        FAIL() << "no such row";
    }

    static void SetClock(uint16_t year, uint8_t month, uint8_t day) {
        const EFI_TIME time{.Year = year, .Month = month, .Day = day, .Minute = 45};
        gRT->SetTime(&time);
    }
};

TEST_F(BrowserPagesTest, APageHasItsSixFrames) {
    Browse(kAdvancedForm);
    EXPECT_EQ(ConsoleRow(1), u"    My Favorites  Main  Tuning  Advanced  Monitor  Boot  Tool  Exit");
    EXPECT_EQ(ConsoleRow(3),
              u" ► CPU Configuration                                               Processor features and cores.");
    EXPECT_EQ(FindOnConsole(u"Brisk Setup Utility - Copyright (C) 2018"), (Cell{30, 0}));
    EXPECT_EQ(FindOnConsole(u"→←: Select Screen"), (Cell{67, 16}));
    EXPECT_EQ(FindOnConsole(u"Version 2.17.1246.")->row, 30);
    EXPECT_EQ(ConsoleAttributeOf(u" Advanced "), EFI_BLUE | EFI_BACKGROUND_LIGHTGRAY);
    EXPECT_EQ(ConsoleAttributeOf(u"CPU Configuration"), EFI_WHITE | EFI_BACKGROUND_LIGHTGRAY);
}

TEST_F(BrowserPagesTest, APageWithAHeadingShowsItInTheTitleRow) {
    Browse(kPowerForm);
    PageRecord page = *GetPageRecord(gApplication->currentPage);
    page.heading = page.controls.front()->ifr.U16(IfrField::kPrompt);
    PageObject{page}.Draw();
    FlushTextScreen();
    EXPECT_EQ(FindOnConsole(u"After Power Loss"), (Cell{42, 0}));
}

TEST_F(BrowserPagesTest, ANarrowConsoleGetsTheNarrowLayout) {
    RemoveWideConsoleMode();
    Browse(kPowerForm);
    EXPECT_EQ(FindOnConsole(u"[Power Off]"), (Cell{27, 3}));
    EXPECT_EQ(FindOnConsole(u"ESC: Exit"), (Cell{54, 21}));
    ClickLegend(u"ESC: Exit");
    EXPECT_EQ(CurrentTitle(), u"Advanced");
}

TEST_F(BrowserPagesTest, TabsLinksAndTheWayBack) {
    Browse(kMainForm);
    machine.Press({kLeft, kLeft});
    EXPECT_EQ(CurrentTitle(), u"Exit") << "round the end";
    machine.Press({kRight, kRight, kRight, kRight});
    Focus(u"SATA Configuration");
    machine.Press({kEnter, kRight});
    EXPECT_EQ(CurrentTitle(), u"SATA Configuration");
    EXPECT_TRUE(ConsoleShows(u" Advanced ") && !ConsoleShows(u" Main "));

    Action escape{KeyRecord{.scanCode = SCAN_ESC}};
    EXPECT_EQ(gApplication->CurrentPage()->HandleAction(escape), EFI_SUCCESS);
    EXPECT_EQ(CurrentTitle(), u"Advanced");
    EXPECT_EQ(FocusedPrompt(), u"SATA Configuration");
}

TEST_F(BrowserPagesTest, TabsThatDoNotFitGoOnFurtherScreens) {
    Browse(kAdvancedForm);
    for (const auto& [form, letter] : {std::pair{kAdvancedForm, u'A'}, {kBootForm, u'B'}}) {
        const PageRecord& page = *FindPageByFormSet(kSetupFormSetGuid, form);
        SetHiiString(page.hiiHandle, page.title, "en-US", std::u16string(75, letter));
    }
    machine.Press(kLeft);
    EXPECT_EQ(ConsoleRow(1), u"    My Favorites  Main  Tuning" + std::u16string(69, u' ') + u'►');
    machine.Press({kRight, kRight, kRight});
    EXPECT_EQ(ConsoleRow(1), u"  ◄ " + std::u16string(75, u'B') + u"  Tool  Exit");
}

TEST_F(BrowserPagesTest, PageDefaultsBecomeCurrentOnlyForNewVariables) {
    Browse(kDevicesForm);
    const PageRecord& page = *GetPageRecord(gApplication->currentPage);
    const uint32_t variable =
        *FindVariable(board::form::PostTimeout::kVariable.name, board::form::PostTimeout::kVariable.guid);
    ControlRecord control = *page.controls.front();
    control.variableIndex = variable;
    control.standardDefault = {7};
    control.manufacturingDefault = {9};
    SetStorageOffset(control, 0);

    StorePageDefaults({.controls = {&control}}, variable);
    EXPECT_EQ(std::tuple(gStdDefaultsCache[variable][0], gMfgDefaultsCache[variable][0], gVariableCache[variable][0]),
              std::tuple(7, 9, 3));
    StorePageDefaults({.controls = {&control}}, variable - 1);
    EXPECT_EQ(gVariableCache[variable][0], 7);
}

TEST_F(BrowserPagesTest, OptionsReachTheCacheAndConditionsFollow) {
    Browse(kDevicesForm);
    Focus(u"Primary Display");
    machine.Press(u'-');
    EXPECT_EQ(ValueOf(u"Primary Display"), "[PCIe]");
    EXPECT_TRUE(gResetRequired);
    machine.Press({kEnter, kUp});
    EXPECT_EQ(ConsoleAttributeOf(u"Integrated Graphics"), kHighlightAttribute);
    machine.Press(kEnter);
    EXPECT_EQ(Setup::kPrimaryDisplay.Edited(), 1);

    machine.Press({kDown, u'+', kDown});
    EXPECT_EQ(ValueOf(u"Serial Port"), "[Disabled]");
    EXPECT_EQ(ConsoleAttributeOf(u"Serial Port Address"), EFI_DARKGRAY | EFI_BACKGROUND_LIGHTGRAY);
    EXPECT_EQ(FocusedPrompt(), u"PCI Subsystem ID");
    machine.Type(u"cx-Fe\r");
    EXPECT_EQ(Setup::kSubsystemId.Edited(), 0xCFEu);
    EXPECT_EQ(Setup::kSubsystemId.Stored(), 0x41001022u);
}

TEST_F(BrowserPagesTest, AFailingCheckHoldsTheUserOnItsRow) {
    Browse(kCsmForm);
    machine.Press(u'-');
    Focus(u"Secure Boot OS");
    machine.Press({u'+', kUp});
    EXPECT_TRUE(ConsoleShows(u"Secure Boot does not work"));
    machine.Press(kEnter);
    ClickLegend(u"ESC: Exit");
    machine.Press(kEnter);
    EXPECT_EQ(FocusedPrompt(), u"Secure Boot OS");
    machine.Press(u'+');
    ClickLegend(u"ESC: Exit");
    EXPECT_EQ(CurrentTitle(), u"Boot");
}

TEST_F(BrowserPagesTest, MinusMovesABootOptionDown) {
    Browse(kBootForm);
    const auto order = [] { return ElementsOf<uint16_t>(CopyCacheEntry(VariableIndex::kBootOrder)); };
    const auto before = order();
    Focus(u"Boot Option #%d");
    machine.Press(u'+');
    EXPECT_EQ(order(), before);
    machine.Press(u'-');
    EXPECT_EQ(std::pair(order()[0], order()[1]), std::pair(before[1], before[0]));
}

TEST_F(BrowserPagesTest, TheLegendAndTheHotKeysAct) {
    Browse(kPowerForm);
    machine.Press(u'+');
    ClickLegend(u"F1: General Help");
    EXPECT_TRUE(ConsoleShows(u"│Enter : Select"));
    machine.Press(kEnter);
    ClickLegend(u"F2: Previous Values");
    machine.Press(kEnter);
    EXPECT_EQ(ValueOf(u"After Power Loss"), "[Power Off]");

    machine.Press(u'+');
    ClickLegend(u"F3: Optimized Defaults");
    machine.Press(kEnter);
    EXPECT_EQ(ValueOf(u"After Power Loss"), "[Power Off]");

    Action hotKey{KeyRecord{.scanCode = SCAN_F11}};
    Action withControl{KeyRecord{.scanCode = SCAN_F11, .shiftState = EFI_SHIFT_STATE_VALID | EFI_LEFT_CONTROL_PRESSED}};
    EXPECT_TRUE(gApplication->HandleAction(hotKey) == EFI_SUCCESS && hotKey.Empty());
    EXPECT_EQ(gApplication->HandleAction(withControl), EFI_UNSUPPORTED);

    machine.Press(u'-');
    Point({10, 10}, TextPointerEvent::RightClick);
    EXPECT_TRUE(ConsoleShows(u"Quit without saving?"));
    machine.Press({kRight, kEnter});
    ClickLegend(u"F4: Save & Exit");
    machine.Press(kEnter);
    EXPECT_EQ(machine.RunToEnd(), Machine::State::Returned);
    EXPECT_EQ(Setup::kPowerLossAction.Stored(), 2);
    ShutDownPageBrowser(false);
    EXPECT_FALSE(PageBrowserExists());
}

TEST_F(BrowserPagesTest, TheShellLinkBootsWarnsOrSavesFirst) {
    RefuseImage("shell", EFI_LOAD_ERROR);
    Browse(kExitForm);
    Focus(u"Launch EFI Shell");
    machine.Press(kEnter);
    EXPECT_TRUE(ConsoleShows(u"WARNING") && ConsoleShows(u"Launch EFI Shell")) << ConsoleText();
    machine.Press(kEnter);

    RefuseImage("shell", EFI_SUCCESS);
    machine.Press(kEnter);
    EXPECT_EQ(StartedImages().back(), "shell");
    EXPECT_FALSE(ConsoleShows(u"WARNING"));

    gResetRequired = true;
    machine.Press(kEnter);
    EXPECT_TRUE(ConsoleShows(u"Save configuration and reset?"));
}

TEST_F(BrowserPagesTest, ABootOverrideRowStartsItsEntry) {
    Browse(kBootForm);
    FollowListRow(SpecialKind::BootOptions, 1);
    EXPECT_EQ(StartedImages().back(), "disk 2");
}

TEST_F(BrowserPagesTest, ADrivePasswordGoesToTheDriveAndNotIntoTheCache) {
    StartDriveSecurityCheck();
    Browse(kSecurityForm);
    FollowListRow(SpecialKind::SecuredDrives, 1);
    machine.Type(u"\rkey\rkey\r");
    EXPECT_EQ(ValueOf(u"Password Set"), "Yes");
    EXPECT_EQ(ReadAt<DriveSecurityState>(CopyCacheEntry(VariableIndex::kDriveSecurity))->userPassword[0], 0);

    machine.Type(u"\rwrong\r");
    EXPECT_TRUE(ConsoleShows(u"Invalid Password"));
    machine.Type(u"\r\rKEY\r\r\r");
    EXPECT_EQ(ValueOf(u"Password Set"), "No");
}

TEST_F(BrowserPagesTest, PageZeroIsTheExitList) {
    Browse(kMainForm);
    ClearTextScreen();
    PageObject{PageRecord{}}.Draw();
    FlushTextScreen();
    EXPECT_EQ(ListText(26),
              "   Load Fail-Safe Defaults\n   Load Optimized Defaults\n   Save & Exit Setup\n"
              "   Exit Without Saving\n   Save & reset\n   Reset Without Saving\n");
}

TEST_F(BrowserPagesTest, AStringIsEditedInAPopup) {
    Browse(kMainForm);
    Focus(u"Asset Tag");
    machine.Type(u"\rsixteen letters and more\r");
    EXPECT_EQ(ValueOf(u"Asset Tag"), "sixteen letters");
    machine.Type(u"\r\b\b\b\b\b\b\b\b\b\r\rdropped");
    machine.Press(kEsc);
    EXPECT_EQ(Ucs2Field(Setup::kAssetTag.Edited()), u"sixteen");
}

TEST_F(BrowserPagesTest, APasswordIsSetCheckedAndCleared) {
    Browse(kSecurityForm);
    const auto refuses = [this](std::u16string_view typed, std::u16string_view message) {
        machine.Type(typed);
        EXPECT_TRUE(ConsoleShows(message)) << ConsoleText();
        machine.Press(kEnter);
    };
    refuses(u"\r\r", u"Invalid Password");
    refuses(u"\rab\r", u"Invalid Input Range");
    refuses(u"\rsecret\rsecrets\r", u"Invalid Password");
    EXPECT_FALSE(GetPasswordState().adminSet);

    machine.Type(u"\rsecret");
    EXPECT_TRUE(ConsoleShows(u"│******  "));
    machine.Type(u"\rSECRET\r");
    EXPECT_THAT(ReadEngineVariable()->adminPassword,
                testing::ElementsAreArray(ToBytes(EncodePasswordCopy(u"SECRET", 40).View())));
    refuses(u"\rwrong\r", u"Invalid Password");
    machine.Type(u"\rSecret\r\r");
    EXPECT_TRUE(ConsoleShows(u"Clear Old Password. Continue?"));
    machine.Press(kEnter);
    EXPECT_FALSE(GetPasswordState().adminSet);
}

TEST_F(BrowserPagesTest, TheDateIsSteppedAndTyped) {
    SetClock(2000, 3, 31);
    Browse(kMainForm);
    Focus(u"System Date");
    EXPECT_EQ(ValueOf(u"System Date"), "[Friday 03/31/2000]");
    machine.Press(u'-');
    EXPECT_EQ(ValueOf(u"System Date"), "[Tuesday 02/29/2000]");
    machine.Type(u"\t+\t");
    EXPECT_EQ(Clock().Day, 1) << "February has no 30th";
    machine.Type(u"2025");
    EXPECT_EQ(Clock().Year, 2000);
    machine.Press(kDown);
    EXPECT_EQ(ValueOf(u"System Date"), "[Saturday 02/01/2025]");
    machine.Press(kUp);
    machine.Type(u"13\r");
    EXPECT_EQ(Clock().Month, 2);
}

TEST_F(BrowserPagesTest, TheTimeIsSteppedAndTypedWithoutStoppingTheClock) {
    SetClock(2024, 1, 10);
    Browse(kMainForm);
    Focus(u"System Time");
    machine.Press(u'-');
    machine.RunFor(2min);
    machine.Press(kTab);
    EXPECT_EQ(std::pair(Clock().Hour, Clock().Minute), std::pair(uint8_t{23}, uint8_t{47}));
    machine.Type(u"1");
    EXPECT_THAT(ValueOf(u"System Time"), testing::StartsWith("[23:71:"));
    machine.Type(u"23\r");
    EXPECT_EQ(Clock().Minute, 23);
}

TEST_F(BrowserPagesTest, TheGraphicalMethodsTakeOver) {
    SetClock(2024, 1, 10);
    Browse(kMainForm);
    Focus(u"System Date");
    InstallGuiDateTimeMethods();
    machine.Type(u"\t\t+\r");
    EXPECT_EQ(Clock().Year, 2025);
    machine.Press({kShiftTab, kDown, kShiftTab, u'3', u'0'});
    EXPECT_FALSE(ConsoleShows(u"System Date"));
    EXPECT_EQ(ValueOf(u"System Time"), "[00:45:30]");
    machine.Press(kEnter);

    gApplication->ShowPage(FindPageByFormSet(kSetupFormSetGuid, kDevicesForm)->number, PageChange::PageLink);
    Focus(u"PCI Subsystem ID");
    machine.Type(u"1\r");
    EXPECT_FALSE(ConsoleShows(u"PCI Subsystem ID"));
    EXPECT_EQ(Setup::kSubsystemId.Edited(), 0x41001022u);
}

}  // namespace
