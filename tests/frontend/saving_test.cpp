// The ways out of setup: the review, saving, discarding and loading defaults.
#include "engine/values/changes.h"
#include "tests/engine/form_driver.h"
#include "tests/frontend/setup_fixture.h"
#include "uefi/base/text.h"

using namespace std::chrono_literals;
using namespace platform::keys;
using namespace board::form;
using testing::Contains;
using testing::ElementsAre;
using testing::IsSupersetOf;
using testing::Not;
using State = platform::Machine::State;

namespace {

constexpr VariableId kLog{u"BiosEventLog", "4034591C-48EA-4CDC-864F-E7CB61CFD0F2"_guid};
constexpr char kNoChanges[] = "You have not made any changes to the BIOS settings.";
constexpr size_t kLongestLine = 99;
constexpr size_t kMostLines = 255;

// Of the board's own form sets, the review lists only this form of this one; another driver's form set it lists whole.
constexpr EFI_GUID kReviewedFormSet = "B04535E3-3004-4946-9EB7-149428983053"_guid;
constexpr uint16_t kReviewedForm = 0x7000;
constexpr uint16_t kFirstToken = 2;

class Saving : public SetupTest {
protected:
    void EnterAndEnableAlarm() {
        EnterSetup();
        Open("Advanced", {"Power Management"});
        Choose("Power On by Alarm", "Enabled");
    }

    void ConfirmOnExitTab(const std::string& link) {
        Open("Exit", {link});
        machine.Press(kEnter);
    }

    // A driver's page whose checkboxes all share the first byte of its store, so that one edit changes them all.
    void InstallCheckboxes(const std::vector<std::u16string>& prompts) {
        ByteWriter rows;
        for (uint16_t row = 0; row < prompts.size(); ++row) {
            Bytes checkbox = ifr::Checkbox({.id = static_cast<uint16_t>(row + 1)});
            WriteAt(checkbox, IfrField::kPrompt, static_cast<uint16_t>(kFirstToken + row));
            rows.Append(checkbox);
        }
        const Bytes form = ifr::Form(kReviewedForm, rows.Take());
        driver.Install(
            ifr::FormSet(kReviewedFormSet, ifr::VarStore(FormDriver::kGuid, "Store", FormDriver::kStoreSize), form),
            prompts);
    }

    void OpenDriverPage(const std::string& firstRow) {
        Open("Advanced");
        machine.Press({kEnd, kEnter});
        ASSERT_TRUE(Shows(firstRow));
    }

    void OpenOrderedList(std::array<uint8_t, 3> stored);

    FormDriver driver;

    static std::vector<std::string> LogLines() {
        const Bytes log = ReadVariable(kLog).value_or(Bytes{});
        std::vector<std::string> lines;
        for (ByteReader in{log}; !in.AtEnd();) lines.push_back(ToAscii(in.Ucs2()));
        return lines;
    }
};

TEST_F(Saving, TheReviewListsSavesLogsAndResets) {
    EnterSetup();
    machine.Press(kF10);
    EXPECT_TRUE(Shows(kNoChanges));
    machine.Press(kEsc);

    Open("Advanced", {"Power Management"});
    Choose("After Power Loss", "Power On");
    machine.Press({kF10, kEsc});
    Choose("After Power Loss", "Last State");
    Open("Tuning");
    Focus("Thermal Limit Offset");
    machine.Press({u'-', kEnter, kF10});
    const std::string lines[] = {"Thermal Limit Offset [0]->[-1]", "After Power Loss [Power Off]->[Last State]"};
    EXPECT_THAT(Texts(), IsSupersetOf(lines));
    EXPECT_EQ(FocusedText(), "Ok");
    machine.Press(kEnter);

    EXPECT_EQ(machine.RunToEnd(), State::Reset);
    EXPECT_EQ(Setup::kPowerLossAction.Stored(), 2);
    EXPECT_THAT(LogLines(), ElementsAre(testing::StartsWith("[2024/03/15 10:"), lines[0], lines[1]));
}

TEST_F(Saving, AReviewListsLinesOfAtMost99CharactersAndAtMost255OfThem) {
    const std::u16string longPrompt(kLongestLine + 20, u'L');
    std::vector<std::u16string> prompts = {longPrompt};
    for (size_t item = 1; item <= kMostLines + 45; ++item) prompts.push_back(u"Item " + ToUcs2(std::to_string(item)));
    InstallCheckboxes(prompts);
    EnterSetup();
    OpenDriverPage(ToAscii(longPrompt));
    Activate(ToAscii(longPrompt));
    machine.Press({kF10, kEnter});
    EXPECT_EQ(machine.RunToEnd(), State::Reset);

    const std::vector<std::string> lines = LogLines();
    ASSERT_EQ(lines.size(), 1 + kMostLines);
    EXPECT_EQ(lines[1], (ToAscii(longPrompt) + " [Disabled]->[Enabled]").substr(0, kLongestLine));
    EXPECT_EQ(lines[2], "Item 1 [Disabled]->[Enabled]");
    for (const std::string& line : lines) EXPECT_LE(line.size(), kLongestLine);
}

TEST_F(Saving, AVariableThatAppearsDuringTheVisitHasNoLine) {
    driver.store[0] = 1;
    EnterSetup();
    RunInSetup([&] { InstallCheckboxes({u"Late"}); });
    Open("Advanced", {"Power Management"});
    Choose("After Power Loss", "Power On");
    machine.Press(kEsc);
    OpenDriverPage("Late");
    EXPECT_EQ(ValueOf("Late"), "1");
    Activate("Late");
    EXPECT_EQ(ValueOf("Late"), "0");
    machine.Press(kF10);
    EXPECT_TRUE(Shows("After Power Loss [Power Off]->[Power On]"));
    EXPECT_THAT(Texts(), Not(Contains(testing::StartsWith("Late"))));
}

TEST_F(Saving, ACancelledReviewLeavesNothingForTheLog) {
    EnterAndEnableAlarm();
    machine.Press(kF10);
    ASSERT_TRUE(Shows("Power On by Alarm [Disabled]->[Enabled]"));
    machine.Press(kEsc);
    Choose("Power On by Alarm", "Disabled");
    machine.Press(kF10);
    EXPECT_TRUE(Shows(kNoChanges));
    machine.Press(kEnter);
    EXPECT_EQ(machine.RunToEnd(), State::Reset);
    EXPECT_FALSE(VariableExists(kLog));
}

TEST_F(Saving, LastModifiedSurvivesALogWithoutItsTerminator) {
    WriteVariable(kLog, kStoredVariable,
                  ByteWriter{}.Ucs2(u"[stamp]").Append(BytesOfElements(std::u16string{u"cut"})).U8(1).View());
    EnterSetup();
    Click("Last Modified");
    EXPECT_THAT(Texts(), IsSupersetOf({"[stamp]", "cut"}));
    EXPECT_FALSE(Shows("Ok"));
}

TEST_F(Saving, ARefusedSaveKeepsTheEdits) {
    EnterAndEnableAlarm();
    Choose("Deep Standby", "Enabled");
    machine.Press({kF10, kEnter});
    EXPECT_TRUE(Shows("Power On by Alarm does not work with Deep Standby. Disable one of them."));
    machine.Press(kEnter);

    EXPECT_EQ(ValueOf("Deep Standby"), "Enabled");
    EXPECT_EQ(Setup::kWakeOnAlarm.Stored(), 0);
    EXPECT_FALSE(VariableExists(kLog));
    EXPECT_FALSE(gResetRequired);
}

TEST_F(Saving, AFailedWriteSaysSoAndCanBeTriedAgain) {
    EnterAndEnableAlarm();
    platform::FailVariableWrites(u"Setup");
    ConfirmOnExitTab("Save Changes & Exit");
    EXPECT_TRUE(Shows("The settings could not be saved. Your changes are still here."));
    machine.Press(kEnter);

    platform::FailVariableWrites(u"Setup", EFI_SUCCESS);
    ConfirmOnExitTab("Save Changes & Exit");
    EXPECT_EQ(machine.RunToEnd(), State::Halted);  // No reset was needed, so a disk has booted.
    EXPECT_EQ(Setup::kWakeOnAlarm.Stored(), 1);
}

// A full variable store takes the settings but not the new variables: each of those is named, and what was stored
// stays.
TEST_F(Saving, WhatAFullStoreRefusesIsNamedAndTheRestStaysStored) {
    const VariableId refused[] = {{u"FPLayoutOrder", "4DB88A62-6721-47A0-9082-280B00323594"_guid},
                                  {u"MyFav", kLog.guid}};
    EnterAndEnableAlarm();
    for (const VariableId& id : refused) platform::FailVariableWrites(id.name, EFI_OUT_OF_RESOURCES);
    machine.Press({kF10, kEnter});
    EXPECT_TRUE(
        Shows("The settings were saved, but these could not be:\nThe order of the front page's buttons\n"
              "My Favorites"));
    EXPECT_EQ(Setup::kWakeOnAlarm.Stored(), 1);
    EXPECT_TRUE(VariableExists(kLog));
    for (const VariableId& id : refused) EXPECT_FALSE(VariableExists(id));

    // The visit goes on, and a save once there is room stores the rest.
    machine.Press(kEnter);
    for (const VariableId& id : refused) platform::FailVariableWrites(id.name, EFI_SUCCESS);
    machine.Press({kF10, kEnter});
    EXPECT_EQ(machine.RunToEnd(), State::Reset);
    for (const VariableId& id : refused) EXPECT_TRUE(VariableExists(id));
}

TEST_F(Saving, EscapeDiscardsAndBootsWithoutTheResetThatAnEditAskedFor) {
    EnterSetup();
    Open("Advanced", {"Onboard Devices"});
    Activate("Audio Controller");
    machine.Press({kEsc, kEsc});
    EXPECT_TRUE(Shows("Quit without saving?"));
    machine.Press(kEnter);
    EXPECT_EQ(machine.RunToEnd(), State::Halted);
    EXPECT_EQ(Setup::kAudio.Stored(), 1);
}

TEST_F(Saving, ADiscardAfterASaveStillResets) {
    EnterSetup();
    Open("Advanced", {"Onboard Devices"});
    Activate("Audio Controller");
    ConfirmOnExitTab("Save Changes");
    ConfirmOnExitTab("Discard Changes & Exit");
    EXPECT_EQ(machine.RunToEnd(), State::Reset);
    EXPECT_EQ(Setup::kAudio.Stored(), 0);
}

TEST_F(Saving, DefaultsPreviousValuesAndUserDefaults) {
    Setup::kPowerLossAction.Store(1);
    EnterAndEnableAlarm();
    ConfirmOnExitTab("Save as User Defaults");
    Open("Advanced");

    machine.Press({kF5, kEnter});
    EXPECT_EQ(ValueOf("After Power Loss"), "Power Off");
    EXPECT_EQ(StateOf("Alarm Hour"), VisualState::Hidden);
    machine.Press({kF2, kEnter});
    EXPECT_EQ(ValueOf("After Power Loss"), "Power On");
    EXPECT_EQ(ValueOf("Power On by Alarm"), "Disabled");

    ConfirmOnExitTab("Restore User Defaults");
    Open("Advanced");
    EXPECT_EQ(ValueOf("Power On by Alarm"), "Enabled");
}

TEST_F(Saving, ABootOverrideWaitsForAPendingReset) {
    EnterSetup();
    Open("Boot");
    const std::string second = ValueOf("Boot Option #2");
    Open("Advanced", {"Onboard Devices"});
    Activate("Audio Controller");
    Open("Boot", {second});
    EXPECT_TRUE(Shows("Save configuration and reset?"));
    EXPECT_THAT(platform::StartedImages(), Not(Contains("disk 2")));
}

}  // namespace

TEST_F(Saving, TheReviewListsTheEditsOfAnotherDriversFormSet) {
    Bytes fast = ifr::Checkbox({.id = 1});
    WriteAt(fast, IfrField::kPrompt, kFirstToken);
    driver.Install(FormDriver::FormSet(ifr::Form(1, fast)), {u"Fast"});
    EnterSetup();
    OpenDriverPage("Fast");
    Activate("Fast");
    machine.Press(kF10);
    EXPECT_TRUE(Shows("Fast [Disabled]->[Enabled]"));
    machine.Press(kEnter);
    EXPECT_EQ(machine.RunToEnd(), State::Reset);
    EXPECT_EQ(driver.store[0], 1);
}

TEST_F(Saving, ADriverThatRefusesItsSettingsIsNamedAndTheEditsStay) {
    Bytes fast = ifr::Checkbox({.id = 1});
    WriteAt(fast, IfrField::kPrompt, kFirstToken);
    Bytes apply = ifr::Op(IfrOpcode::Action, ifr::Question{2, 0, EFI_IFR_FLAG_CALLBACK, 0}.Header(), uint16_t{0});
    WriteAt(apply, IfrField::kPrompt, static_cast<uint16_t>(kFirstToken + 1));
    driver.Install(FormDriver::FormSet(ifr::Form(1, fast, apply)), {u"Fast", u"Apply"});
    driver.onCallback = [](const FormDriver::Call& call, auto&, EFI_BROWSER_ACTION_REQUEST& request) {
        if (call.action == EFI_BROWSER_ACTION_CHANGED && call.question == 2)
            request = EFI_BROWSER_ACTION_REQUEST_FORM_SUBMIT_EXIT;
        return EFI_SUCCESS;
    };
    driver.routeStatus = EFI_ACCESS_DENIED;
    constexpr char kRefused[] = "The settings of \"Test driver\" could not be saved. Your changes are still here.";

    EnterSetup();
    OpenDriverPage("Fast");
    Activate("Fast");
    Activate("Apply");
    EXPECT_TRUE(Shows(kRefused));
    machine.Press(kEnter);
    EXPECT_EQ(ValueOf("Fast"), "1") << "the page stays, with the edit";

    machine.Press({kF10, kEnter});
    EXPECT_TRUE(Shows(kRefused));
    machine.Press(kEnter);
    EXPECT_EQ(driver.store[0], 0);

    driver.routeStatus = EFI_SUCCESS;
    Activate("Apply");
    EXPECT_FALSE(Shows("Fast"));
    EXPECT_EQ(driver.store[0], 1);
}

// A driver's ordered list of two entries and room for a third, on a page that a checkbox names.
void Saving::OpenOrderedList(std::array<uint8_t, 3> stored) {
    const Bytes list =
        ifr::Scoped(ifr::Op(IfrOpcode::OrderedList, ifr::Question{.id = 1}.Header(), uint8_t{3}, uint8_t{0}),
                    ifr::Op(IfrOpcode::OneOfOption, uint16_t{kFirstToken}, uint8_t{0}, IfrType::Uint8, uint8_t{1}),
                    ifr::Op(IfrOpcode::OneOfOption, uint16_t{kFirstToken + 1}, uint8_t{0}, IfrType::Uint8, uint8_t{2}));
    Bytes prompt = ifr::Checkbox({.id = 2, .offset = 8});
    WriteAt(prompt, IfrField::kPrompt, static_cast<uint16_t>(kFirstToken + 2));
    std::ranges::copy(stored, driver.store.begin());
    driver.Install(FormDriver::FormSet(ifr::Form(1, prompt, list)), {u"<Attempt 1>", u"<Attempt 2>", u"Other"});
    EnterSetup();
    OpenDriverPage("Other");
}

TEST_F(Saving, AnOrderedListThatItsDriverFillsShowsItsEntriesAndStoresANewOrder) {
    OpenOrderedList({2, 1, 0});  // The driver lists its second entry first, and leaves the third place empty.
    EXPECT_EQ(ValueOf("Test driver"), "<Attempt 2>");

    Choose("Test driver", "<Attempt 1>");
    EXPECT_EQ(ValueOf("Test driver"), "<Attempt 1>");
    machine.Press(kF10);
    EXPECT_TRUE(Shows("Test driver [<Attempt 2>, <Attempt 1>]->[<Attempt 1>, <Attempt 2>]"));
    machine.Press(kEnter);
    EXPECT_EQ(machine.RunToEnd(), State::Reset);
    EXPECT_THAT(ElementsOf<uint8_t>(ByteView{driver.store}.first(3)), ElementsAre(1, 2, 0));
}

// A driver that builds the list as its form opens leaves its value zero until an order is chosen.
TEST_F(Saving, AnOrderedListWithoutAnOrderShowsTheEntriesAsTheFormListsThem) {
    OpenOrderedList({0, 0, 0});
    EXPECT_EQ(ValueOf("Test driver"), "<Attempt 1>");

    Choose("Test driver", "<Attempt 2>");
    machine.Press(kF10);
    EXPECT_TRUE(Shows("Test driver [<Attempt 1>, <Attempt 2>]->[<Attempt 2>, <Attempt 1>]"));
    machine.Press(kEnter);
    EXPECT_EQ(machine.RunToEnd(), State::Reset);
    EXPECT_THAT(ElementsOf<uint8_t>(ByteView{driver.store}.first(3)), ElementsAre(2, 1, 0));
}
