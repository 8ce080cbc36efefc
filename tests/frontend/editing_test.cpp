// Editing the questions of the forms in Advanced Mode.
#include <map>

#include "engine/boot/options/boot_options.h"
#include "engine/boot_flow.h"
#include "engine/forms/options.h"
#include "engine/forms/records.h"
#include "engine/hii_strings.h"
#include "engine/values/changes.h"
#include "engine/values/variables.h"
#include "frontend/bridge/display_texts.h"
#include "frontend/bridge/edited_values.h"
#include "frontend/pages/page_manager.h"
#include "frontend/pages/run_time_text.h"
#include "gui/framework/text_label.h"
#include "gui/widgets/combo_box.h"
#include "tests/engine/boot/boot_fixture.h"
#include "tests/frontend/setup_fixture.h"
#include "uefi/base/format.h"
#include "uefi/base/text.h"

using namespace std::chrono_literals;
using namespace platform::keys;
using namespace board::form;
using testing::Contains;

namespace {

using Editing = SetupTest;

TEST_F(Editing, ConditionsFollowAnEditAtOnce) {
    EnterSetup();
    Open("Advanced", {"Power Management"});
    EXPECT_EQ(StateOf("Alarm Hour"), VisualState::Hidden);
    Choose("Power On by Alarm", "Enabled");
    EXPECT_EQ(StateOf("Alarm Hour"), VisualState::Normal);
    // This edit takes effect without a reset, unlike the Audio Controller's below, so the flag
    // must still be clear here.
    EXPECT_FALSE(gResetRequired);

    machine.Press(kEsc);
    Activate("Onboard Devices");
    Activate("Serial Port");
    // Activating the row flips the value from 1 to 0 in the edited copy only. The stored value
    // checked further down stays 1, as nothing has been saved.
    EXPECT_EQ(Setup::kSerialPort.Edited(), 0);
    EXPECT_EQ(StateOf("Serial Port Address"), VisualState::Greyed);
    // The greyed address row stays visible but cannot take the focus, so one Down from Serial Port
    // passes over it.
    machine.Press(kDown);
    EXPECT_EQ(FocusedText(), "PCI Subsystem ID");
    EXPECT_TRUE(Shows("The hexadecimal ID that onboard devices report."));
    EXPECT_EQ(Setup::kSerialPort.Stored(), 1);

    Activate("Audio Controller");
    EXPECT_TRUE(gResetRequired);
}

TEST_F(Editing, NumbersKeepTheirFullWidthAndRange) {
    EnterSetup();
    Open("Advanced", {"Onboard Devices"});
    // The value uses all 32 bits with the top one set, so a narrower or sign-extending step
    // between the typed text and the question would change it.
    Enter("PCI Subsystem ID", u"fedc0100");
    EXPECT_EQ(Setup::kSubsystemId.Edited(), 0xFEDC0100);
    Choose("Serial Port Address", "2F8h, IRQ 3");
    EXPECT_EQ(Setup::kSerialAddress.Edited(), 0x2F8);

    Open("Boot", {"Boot Configuration"});
    Enter("POST Delay", u"61");
    EXPECT_TRUE(Shows("Invalid Input Range"));
    // Enter closes the error box and gives the focus back to the field. The rejected 61 leaves the
    // earlier value, 3, in place.
    machine.Press(kEnter);
    EXPECT_EQ(FocusedText(), "POST Delay");
    EXPECT_EQ(PostTimeout::kSeconds.Edited(), 3);
}

TEST_F(Editing, TextDateAndTime) {
    EnterSetup();
    Enter("Asset Tag", u"Desk 7");
    EXPECT_EQ(ValueOf("Asset Tag"), "Desk 7");

    Activate("System Date");
    machine.Press({kUp, kEnter});
    Activate("System Time");
    machine.Press({kUp, kEnter});
    EFI_TIME now = {};
    // The time comes from the runtime service, not from the page: accepting a picker sets the
    // clock itself, without saving setup.
    gRT->GetTime(&now, nullptr);
    // The difference is taken without its sign, so the check holds whichever way Up steps the day
    // and the hour. The unchanged month below shows that only the day moved.
    EXPECT_EQ(std::abs(now.Day - platform::kPowerOnTime.Day), 1);
    EXPECT_EQ(std::abs(now.Hour - platform::kPowerOnTime.Hour), 1);
    EXPECT_EQ(now.Month, platform::kPowerOnTime.Month);
}

TEST_F(Editing, AValueThatIsNoOptionIsRepairedWhenShown) {
    // Stored before setup starts, so the page meets a value that none of its options has. Showing
    // the row puts a valid option into the edited value as well as into the text.
    Setup::kSerialAddress.Store(0x1234);
    EnterSetup();
    Open("Advanced", {"Onboard Devices"});
    EXPECT_EQ(ValueOf("Serial Port Address"), "3F8h, IRQ 4");
    EXPECT_EQ(Setup::kSerialAddress.Edited(), 0x3F8);
}

TEST_F(Editing, BootPrioritiesSwapAndShrink) {
    EnterSetup();
    Open("Boot");
    const std::string first = ValueOf("Boot Option #1");
    const std::string second = ValueOf("Boot Option #2");
    // Row 2 already holds this option. It must not appear twice, so row 2 takes over what row 1
    // had.
    Choose("Boot Option #1", second);
    EXPECT_EQ(ValueOf("Boot Option #1"), second);
    EXPECT_EQ(ValueOf("Boot Option #2"), first);

    const auto rows = [] {
        return std::ranges::count_if(Texts(), [](auto& text) { return text.starts_with("Boot Option #"); });
    };
    const auto before = rows();
    Activate("Delete Boot Option");
    machine.Press({kDown, kEnter, kDown, kEnter});
    // Enter is pressed only when a box with Ok is showing, since otherwise it would act on
    // whatever has the focus.
    if (Shows("Ok")) machine.Press(kEnter);
    machine.Press(kEsc);
    EXPECT_EQ(rows(), before - 1);
}

// Each row offers every boot option. With many options the rows share one list, whose texts are read only for the row
// whose list is opened.
TEST_F(Editing, TheBootPriorityRowsShareOneListOfTheOptions) {
    constexpr uint16_t kOptions = 40;
    std::vector<OptionSpec> options;
    for (uint16_t number = 0x100; number < 0x100 + kOptions; ++number)
        options.push_back({.number = number, .description = Format(u"Disk %X", number)});
    StoreOptions(options, {});
    EnterSetup();
    Open("Boot");
    std::vector<PageNode*> values;
    // Rows are numbered without gaps, so the first prompt that is not found ends the loop.
    for (int row = 1; PageNode* prompt = NodeWith(Format("Boot Option #%d", row)); ++row)
        values.push_back(FindNodeByCode(prompt->parent, ModelCode::Value));
    ASSERT_EQ(values.size(), kOptions + 2u);  // With the board's two disks.
    for (const PageNode* value : values) EXPECT_EQ(value->model.options, values.front()->model.options);
    EXPECT_EQ(values.front()->model.options->offered.options.size(), kOptions + 3u);  // And "Disabled".

    std::vector<std::string> shown;
    for (size_t row = 1; row <= values.size(); ++row) shown.push_back(ValueOf(Format("Boot Option #%d", row)));
    // The zero-based place of the row that shows Disk 101 before the change, so its row number is
    // holder + 1. Once the last row takes Disk 101, that row must show what the last row had.
    const auto holder = std::ranges::find(shown, "Disk 101") - shown.begin();
    Choose(Format("Boot Option #%d", values.size()), "Disk 101");
    EXPECT_EQ(ValueOf(Format("Boot Option #%d", values.size())), "Disk 101");
    EXPECT_EQ(ValueOf(Format("Boot Option #%d", holder + 1)), shown.back());
}

// Something other than setup may put a hidden option anywhere in BootOrder. Each row edits the place of the option
// that it names, and every option that is not hidden keeps a row.
TEST_F(Editing, BootPrioritiesPassOverAHiddenOptionInTheOrder) {
    constexpr uint16_t kHiddenOption = 0x11;
    std::vector<OptionSpec> options;
    for (uint16_t number = 0x10; number <= 0x16; ++number) {
        options.push_back({.number = number,
                           .attributes = number == kHiddenOption ? kHidden : kActive,
                           .description = Format(u"Disk %X", number)});
    }
    StoreOptions(options, {});
    Boot();
    // The order is planted between POST's ready state and the Delete key, so that setup finds the
    // altered order already there when it starts.
    ASSERT_TRUE(machine.RunUntil([] { return gPostStatus == PostStatus::Ready; }));
    OptionOrder order = StoredBootOrder();
    // Any place that the hidden option already has is removed first, so that the planted order
    // holds it exactly once, at index 1, and the order without it is what the rows should show.
    std::erase(order, kHiddenOption);
    OptionOrder planted = order;
    planted.insert(planted.begin() + 1, kHiddenOption);
    WriteVariable(u"BootOrder", kStoredVariable, BytesOfElements(planted));
    machine.Press(kDelete);
    ASSERT_TRUE(machine.RunUntil([] { return gPostStatus == PostStatus::InSetup; }));
    machine.RunFor(1s);

    Open("Boot");
    const auto name = [](uint16_t number) { return ToAscii(GetBootOptionName(*FindBootOption(number)).value()); };
    for (size_t row = 0; row < order.size(); ++row)
        EXPECT_EQ(ValueOf(Format("Boot Option #%d", row + 1)), name(order[row])) << row;
    // The hidden option gets no row of its own, so the rows end with the last visible option.
    EXPECT_EQ(ValueOf(Format("Boot Option #%d", order.size() + 1)), "(no such row)");

    Choose("Boot Option #2", name(order[0]));
    EXPECT_EQ(ValueOf("Boot Option #1"), name(order[1]));
    // With a, b standing for the first two visible options, the planted order starts a, 0x11, b.
    // Row 2 names b, which lies at index 2 and not 1, so choosing a there gives b, 0x11, a. The
    // hidden option keeps its place.
    std::swap(planted[0], planted[2]);
    // The edited copy in the cache is compared, as nothing has been saved to the variable.
    EXPECT_EQ(ElementsOf<uint16_t>(CopyCacheEntry(VariableIndex::kBootOrder)), planted);
}

// A form's prompt is no format: only its first number placeholder takes the row's number.
TEST_F(Editing, ANumberedPromptFillsInOnlyItsFirstNumber) {
    // The filling takes a decimal placeholder with a short width, so "%03d." becomes "001.".
    // Everything else is copied as it stands: "%s" reads no argument, "%%" is not reduced to one
    // sign, a second "%d" stays, and neither "%x" nor the overlong width in "%1234d" counts as a
    // number's place.
    const std::pair<std::u16string_view, std::string> cases[] = {
        {u"Boot Option #%d", "Boot Option #1"},
        {u"%s #%d", "%s #1"},
        {u"100% %d", "100% 1"},
        {u"%d%%", "1%%"},
        {u"%d and %d", "1 and %d"},
        {u"%03d.", "001."},
        {u"%x %1234d", "%x %1234d"},
        {u"50%", "50%"},
        {u"No number", "No number"},
    };
    EnterSetup();
    Open("Boot");
    WidgetBinding& prompt = NodeWith("Boot Option #1")->model;
    const ControlRecord& control = *prompt.control;
    for (const auto& [text, shown] : cases) {
        // Each case replaces the prompt's own string and builds the text again from the same
        // binding, so the page needs no redraw between cases.
        ASSERT_EQ(SetHiiStringAllLanguages(control.hiiHandle, PromptTokenOf(control), text), EFI_SUCCESS);
        EXPECT_EQ(ToAscii(BuildControlTexts(prompt).Text()), shown);
    }
}

TEST_F(Editing, TheClockRunsExceptUnderItsOpenPicker) {
    EnterSetup();
    // Reads the seconds that the row last showed, not the machine's clock. The plain comparisons
    // below hold as long as the test stays within one minute, since the seconds start again at 0.
    const auto second = [] {
        return FindNodeByCode(NodeWith("System Time")->parent, ModelCode::Value)->model.shown.Time().Second;
    };
    const auto start = second();
    machine.RunFor(3s);
    // Three seconds pass but only two are asked for, as the shown time may lag behind by part of a
    // second.
    EXPECT_GE(second(), start + 2);

    Activate("System Time");
    const auto opened = second();
    machine.RunFor(3s);
    EXPECT_EQ(second(), opened);
    machine.Press(kEsc);
    machine.RunFor(2s);
    // Three seconds passed under the picker and two after it. A clock that had stood still
    // meanwhile could not have gained four, so only the display was held, and Escape did not set
    // the time back.
    EXPECT_GE(second(), opened + 4);
}

TEST_F(Editing, ADialogOverAnOpenPickerOrDropDownLeavesThePageUsable) {
    EnterSetup();
    for (const char* row : {"System Language", "System Date"}) {
        Activate(row);
        // F1 puts the help over the open picker or list, and a single Escape has to lead back to
        // the row. If the picker were still open, the Down below would step inside it and the
        // focus would not leave the row.
        machine.Press({kF1, kEsc});
        EXPECT_EQ(FocusedText(), row);
        machine.Press(kDown);
        EXPECT_NE(FocusedText(), row);
    }
}

TEST_F(Editing, AProgramThatReturnsLeavesSetupAsItWas) {
    EnterSetup();
    Open("Exit", {"Launch EFI Shell"});
    EXPECT_THAT(platform::StartedImages(), Contains("shell"));
    EXPECT_EQ(FocusedText(), "Launch EFI Shell");

    platform::RefuseImage("shell", EFI_LOAD_ERROR);
    // The focus is still on the launch row after the shell returned, so Enter alone starts it
    // again, this time with the refusal in place.
    machine.Press(kEnter);
    EXPECT_TRUE(Shows("WARNING"));
}

// Runs without the setup fixture: the number fields work directly on gEditedTime and the address,
// with no page open.
TEST(NumberFields, AreBroughtIntoTheirRange) {
    const auto store = [](ModelCode code, uint16_t value, uint32_t index = 0) {
        const WidgetBinding field{.code = code, .payload = {.number = index}};
        StoreNumberField(field, value);
        return ReadNumberField(field);
    };
    // The steps build on each other. From 31 January 2024, month 2 cuts the day to 29, as 2024 is
    // a leap year. Year 2100 is then held at 2097, which is not one, so the day drops to 28.
    gEditedTime = {.Year = 2024, .Month = 1, .Day = 31};
    store(ModelCode::Month, 2);
    EXPECT_EQ(gEditedTime.Day, 29);
    EXPECT_EQ(store(ModelCode::Year, 2100), 2097);
    EXPECT_EQ(gEditedTime.Day, 28);
    // An hour past the end becomes 0, unlike the year, which stops at its limit.
    EXPECT_EQ(store(ModelCode::Hour, 24), 0);
    // The limit depends on the octet's index: 223 for index 0, 255 for index 4.
    EXPECT_EQ(store(ModelCode::AddressOctet, 230, 0), 223);
    EXPECT_EQ(store(ModelCode::AddressOctet, 300, 4), 255);
}

}  // namespace

// In a text a sign is a character; in a signed number it starts a negative number once the field is empty, and
// otherwise steps.
TEST_F(Editing, SignsAreTypedIntoTextsAndStartNegativeNumbers) {
    EnterSetup();
    Enter("Asset Tag", u"Desk-7 Lab+");
    EXPECT_EQ(ValueOf("Asset Tag"), "Desk-7 Lab+");

    Open("Tuning");
    Enter("Thermal Limit Offset", u"-5");
    // The cast reads the low byte as signed, so 0xFB counts as -5.
    EXPECT_EQ(static_cast<int8_t>(Overclock::kTemperatureOffset.Edited()), -5);
    // The field now holds a number, so the minus sign is a step down and starts no new entry.
    machine.Press(u'-');
    EXPECT_EQ(static_cast<int8_t>(Overclock::kTemperatureOffset.Edited()), -6);
}

// A commit may take a while, as a driver is called back; what is typed meanwhile waits in the keyboard.
TEST_F(Editing, WhatIsTypedWhileACommitRunsIsKept) {
    EnterSetup();
    Focus("Asset Tag");
    machine.Type(u"Desk");
    // These keys wait while the Enter below commits "Desk". The first of them opens the field
    // again, and the others type "a-b", take back the b and add c. A lost key would show in the
    // result, and the new text replaces "Desk".
    platform::TypeAhead({kEnter, u'a', u'-', u'b', kBackspace, u'c'});
    machine.Press(kEnter);
    EXPECT_EQ(ValueOf("Asset Tag"), "a-c");
}

// Lists of a page share option texts, which a redraw reads once. A text that its driver changes shows on every list at
// the next visit of the page.
TEST_F(Editing, AnOptionTextThatItsDriverChangesShowsOnEveryListAtTheNextVisit) {
    EnterSetup();
    Open("Tuning");
    // A string token is unique only within its own HII handle, so both make up the key.
    std::map<std::pair<EFI_HII_HANDLE, uint16_t>, std::vector<PageNode*>> listsByText;
    ForEachNode(*gCurrentTabPage, [&](PageNode& node) {
        const ControlRecord* control = node.model.control;
        if (node.kind != WidgetKind::ComboBox || !control || node.model.code != ModelCode::Value) return;
        const ControlOptions offered = GetOptionList(*control);
        const uint64_t shown = node.model.shown.Number();
        // The shown number is an index into the offered options here. A list whose value matches
        // none of them has no text to group by and is left out.
        if (shown < offered.options.size())
            listsByText[{offered.hiiHandle, offered.options[shown].text}].push_back(&node);
    });
    // The text used by the most lists is taken, and it must be on at least two for the sharing to
    // be tested at all.
    const auto shared =
        std::ranges::max_element(listsByText, {}, [](const auto& entry) { return entry.second.size(); });
    ASSERT_NE(shared, listsByText.end());
    ASSERT_GE(shared->second.size(), 2u);
    const auto shownText = [](PageNode& list) { return ToAscii(list.WidgetAs<CComboBox>()->GetLabel().GetText()); };
    const std::string before = shownText(*shared->second.front());
    for (PageNode* list : shared->second) EXPECT_EQ(shownText(*list), before);

    const auto [handle, token] = shared->first;
    ASSERT_EQ(SetHiiStringAllLanguages(handle, token, u"Changed by its driver"), EFI_SUCCESS);
    // Going to another tab and back counts as the next visit. The node pointers gathered above are
    // used again afterwards, so the page has to keep its nodes while another one is shown.
    Click("Main");
    Click("Tuning");
    for (PageNode* list : shared->second) EXPECT_EQ(shownText(*list), "Changed by its driver");
}
