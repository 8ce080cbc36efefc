// The browser on a form set of the test's own, for the questions and the faults that the board's forms lack.
#include <gmock/gmock.h>

#include "engine/text/browser/services.h"
#include "engine/values/variables.h"
#include "tests/engine/ifr_builder.h"
#include "tests/engine/text/browser/browser_fixture.h"
#include "uefi/base/format.h"
#include "uefi/base/protocols.h"
#include "uefi/protocol/hii_config_access.h"
#include "uefi/protocol/hii_database.h"

using namespace platform;
using namespace platform::keys;
using namespace std::chrono_literals;
using ifr::Op;
using ifr::Scoped;

namespace {

constexpr EFI_GUID kGuid = "7C2D1E90-4B6A-4F35-9E08-D15A3C7B62F4"_guid;
constexpr VariableId kVariable{u"Sample", kGuid};
constexpr uint16_t kVariableSize = 32;

// Publishes a form set whose questions live in a UEFI variable, and opens the browser on form 1.
// The helpers that build opcodes also collect their texts, so the forms must be complete before
// Show hands the texts to HII.
class BrowserControlsTest : public BrowserTest {
protected:
    // The new size is the token: "Sample" is already there as 1, which is kTitle, so the first
    // text added gets 2.
    uint16_t Text(std::u16string text) {
        texts.push_back(std::move(text));
        return static_cast<uint16_t>(texts.size());
    }

    /// The question's id is its offset plus one.
    Bytes Question(std::u16string prompt, uint16_t offset, uint8_t flags = 0, std::u16string help = u"Help") {
        // Separate declarators are evaluated in order, so the prompt's token comes before the
        // help's.
        const uint16_t promptToken = Text(prompt), helpToken = Text(help);
        return ifr::Join(promptToken, helpToken, uint16_t(offset + 1), ifr::kStoreId, offset, flags);
    }

    template <typename T>
    Bytes Numeric(Bytes question, uint8_t display, T minimum, T maximum, T step, const Bytes& contents = {}) {
        // The low flag bits hold the value's size as a power of two: 1, 2, 4 and 8 bytes give 0,
        // 1, 2 and 3. The limits have type T as well, so their width matches the flags.
        const auto flags = static_cast<uint8_t>(display | std::countr_zero(sizeof(T)));
        return Scoped(Op(IfrOpcode::Numeric, question, flags, minimum, maximum, step), contents);
    }

    template <typename T>
    Bytes Option(std::u16string text, T value) {
        // The option's type is coded like the size in Numeric: an 8-bit value gives 0, a 32-bit
        // one 2.
        return Op(IfrOpcode::OneOfOption, Text(text), uint8_t{0}, static_cast<uint8_t>(std::countr_zero(sizeof(T))),
                  value);
    }

    // Ids above 0x100 stay clear of those from Question, which follow offsets in a 32-byte store.
    // They differ between links because each link adds a prompt to texts. The 32-bit zero fills
    // both the store id and the offset, so the link has no storage.
    Bytes Link(std::u16string prompt, uint16_t form, uint8_t flags = 0) {
        return Scoped(
            Op(IfrOpcode::Ref, Text(prompt), ifr::kTitle, uint16_t(0x100 + texts.size()), uint32_t{0}, flags, form));
    }

    static Bytes FormPackage(const Bytes& forms) {
        const Bytes store = Op(IfrOpcode::VarStoreEfi, ifr::kStoreId, kGuid, kFirmwareVariable, kVariableSize,
                               ByteWriter{}.Ascii("Sample").Take());
        return Package(EFI_HII_PACKAGE_FORMS, ifr::FormSet(kGuid, store, forms));
    }

    // The variable is written before Browse, which builds the engine data. The driver's handle
    // gets its access protocol and path before the packages that refer to it. Values not given in
    // stored are zero.
    void Show(const Bytes& forms, Bytes stored = {}) {
        stored.resize(kVariableSize);
        WriteVariable(kVariable, kFirmwareVariable, stored);
        EFI_HANDLE driver = InstallOnNewHandle(access);
        Install(driver, *const_cast<EFI_DEVICE_PATH_PROTOCOL*>(path.Get()));
        handle = AddPackages({StringPackage("en-US", texts), FormPackage(forms)}, driver);
        Browse(1, kGuid);
    }

    // Reads the engine's cached copy, so a test sees an edit that has not been saved to the
    // variable.
    template <typename T>
    static T Edited(size_t offset) {
        return ReadAt<T>(CopyCacheEntry(FindVariable(kVariable.name, kGuid).value()), offset).value();
    }

    // The callback below captures nothing, so its answer and its record are static and outlast a
    // test. The test that refuses changes sets the answer back to success.
    static inline EFI_STATUS changeAnswer = EFI_SUCCESS;
    static inline std::vector<EFI_QUESTION_ID> changing;
    static inline EFI_HII_CONFIG_ACCESS_PROTOCOL access{
        .ExtractConfig = [](auto...) { return EFI_NOT_FOUND; },
        .RouteConfig = [](auto...) { return EFI_NOT_FOUND; },
        .Callback =
            [](auto*, EFI_BROWSER_ACTION action, EFI_QUESTION_ID question, auto...) {
                // Other browser actions are declined without a record, so changing lists just the
                // questions whose change was put to the driver.
                if (action != EFI_BROWSER_ACTION_CHANGING) return EFI_UNSUPPORTED;
                changing.push_back(question);
                return changeAnswer;
            },
    };
    const DevicePath path = DevicePath{}.AppendNode(HardwareVendorNode{kGuid});
    std::vector<std::u16string> texts{u"Sample"};
    EFI_HII_HANDLE handle = nullptr;
};

TEST_F(BrowserControlsTest, NumbersKeepTheirSignWidthAndRange) {
    // The stored bytes are laid out by offset: two signed bytes, six of padding, then the 64-bit
    // value at 8.
    Show(ifr::Form(1, Numeric<int8_t>(Question(u"Small", 0), EFI_IFR_DISPLAY_INT_DEC, -5, 5, 2),
                   Numeric<int8_t>(Question(u"Lowest", 1), EFI_IFR_DISPLAY_INT_DEC, -128, 127, 1),
                   Numeric<uint64_t>(Question(u"Huge", 8), EFI_IFR_DISPLAY_UINT_DEC, 3, UINT64_MAX, 1)),
         ifr::Join(int8_t{-2}, int8_t{-128}, Bytes(6), UINT64_MAX));
    EXPECT_EQ(ListText(3),
              "   Small                                -2\n"
              "   Lowest                               -128\n"
              "   Huge                                 18446744073709551615\n");
    // From -2 the first step of 2 gives -4. The second would give -6, below the minimum of -5, and
    // is dropped.
    machine.Type(u"--");
    EXPECT_EQ(Edited<int8_t>(0), -4) << "a step does not pass the limit";
    machine.Type(u"\b\b-3\r");
    EXPECT_EQ(Edited<int8_t>(0), -3);
    // Escape drops the typed 4, so the two backspaces that follow erase the old text -3.
    machine.Type(u"4");
    machine.Press(kEsc);
    // Cut to eight bits, 257 would be 1 and pass the range check, so the check has to use the full
    // number.
    machine.Type(u"\b\b257\r");
    EXPECT_TRUE(ConsoleShows(u"Invalid Input Range")) << "257 is not 1";
    // Enter closes the message. Up then goes round from the first row to the last, which puts the
    // focus on Huge.
    machine.Press({kEnter, kUp});
    EXPECT_EQ(ValueOf(u"Small"), "-3");

    // This number is 2 to the power of 64 plus 4. Wrapped to 64 bits it would be 4, which is in
    // range, so the overflow itself has to be noticed.
    machine.Type(u"+18446744073709551620\r");
    EXPECT_TRUE(ConsoleShows(u"Invalid Input Range"));
    // Enter closes the message and 7 starts a new entry, which is stored when Up leaves the row.
    machine.Type(u"\r7");
    machine.Press(kUp);
    EXPECT_EQ(std::pair(Edited<uint64_t>(8), FocusedPrompt()), std::pair(uint64_t{7}, std::u16string{u"Lowest"}));
    machine.Press(kDown);
    // Backspace erases the 7, so Enter stores an empty text.
    machine.Type(u"\b\r");
    EXPECT_EQ(Edited<uint64_t>(8), 3u) << "an empty text is the minimum";
}

TEST_F(BrowserControlsTest, AValueThatIsNoOptionIsRepairedInItsWholeWidth) {
    const uint32_t limits[3] = {};
    // The stored value and both options have a low half of zero. Code that looked at 16 bits would
    // take the stored value for an option, and a repair of 16 bits would leave the wrong high
    // half. The lower option is expected, although it comes second.
    Show(ifr::Form(1, Scoped(Op(IfrOpcode::OneOf, Question(u"Wide", 0), IfrType::Uint32, limits),
                             Option(u"Large", 0x30000u), Option(u"Small", 0x20000u))),
         ifr::Join(0x7FFF0000u));
    EXPECT_EQ(Edited<uint32_t>(0), 0x20000u);
    EXPECT_EQ(ValueOf(u"Wide"), "[Small]");
}

TEST_F(BrowserControlsTest, AnOrderedListIsReorderedByKeysAndByDragging) {
    constexpr uint8_t kContainers = 3;
    Bytes options;
    for (const uint8_t value : {1, 2, 3, 4}) options = ifr::Join(options, Option(Format(u"Port %d", value), value));
    // There are four options but three containers. The 0x55 behind the containers belongs to no
    // entry and must survive each store.
    Show(ifr::Form(1, Scoped(Op(IfrOpcode::OrderedList, Question(u"Order", 0), kContainers, uint8_t{0}), options)),
         {3, 1, 2, 0x55});
    EXPECT_EQ(ListText(3),
              "   Order                                [Port 3]\n"
              "                                        [Port 1]\n"
              "                                        [Port 2]\n");
    // Port 3 starts at the top, where plus has no room. Two minus keys take it to third place, so
    // the bytes become 1, 2, 3, which read as a little-endian number end in 030201.
    machine.Type(u"\r+--\r");
    EXPECT_EQ(Edited<uint32_t>(0), 0x55030201u) << "the entry without a container is not stored";

    machine.Press(kEnter);
    const Cell entry = FindOnConsole(u"│ Port 3").value();
    // The pointer moves over Port 3 and then one row up, which swaps it with Port 2 and gives the
    // order 1, 3, 2.
    for (const uint32_t row : {entry.row, entry.row - 1}) {
        // Frames pass on no pointer events.
        Action move{PointerRecord{row, static_cast<uint32_t>(entry.column), TextPointerEvent::Move}};
        gApplication->CurrentPage()->ControlList().FocusedControl()->HandleAction(move);
    }
    machine.Press(kEnter);
    EXPECT_EQ(Edited<uint32_t>(0), 0x55020301u);
}

TEST_F(BrowserControlsTest, ALongListScrolls) {
    Bytes rows = Op(IfrOpcode::Subtitle, Text(u"Heading"), ifr::kTitle, uint8_t{0});
    for (uint16_t row = 1; row < 60; ++row) {
        const Bytes link = Link(Format(u"Row %02d", row), 1);
        // Row 2 is suppressed, so with the heading there are 59 lines for a window of 25.
        rows = ifr::Join(rows, row == 2 ? ifr::SuppressIf(ifr::Truth(true), link) : link);
    }
    Show(ifr::Form(1, rows));
    // Shows the first and last visible lines and the focus. Six characters are taken from each
    // line, which turns "Heading" into "Headin".
    const auto window = [] {
        return Format("%s-%s %s", ConsoleRow(3).substr(3, 6), ConsoleRow(27).substr(3, 6), FocusedPrompt());
    };
    const auto thumb = [] { return FindOnConsole(u"█").value().row; };
    EXPECT_EQ(window(), "Headin-Row 25 Row 01");
    EXPECT_EQ(std::tuple(FindOnConsole(u"▲"), FindOnConsole(u"▼"), thumb()), std::tuple(Cell{65, 3}, Cell{65, 27}, 4));

    // Down from row 1 skips the hidden row 2. Past the last row the focus goes round to row 1, not
    // to the heading, which cannot take it, but the heading still scrolls back into view.
    const std::pair<Key, const char*> steps[] = {
        {kDown, "Headin-Row 25 Row 03"},   {kPageDown, "Row 26-Row 50 Row 50"}, {kDown, "Row 27-Row 51 Row 51"},
        {kEnd, "Row 35-Row 59 Row 59"},    {kDown, "Headin-Row 25 Row 01"},     {kUp, "Row 35-Row 59 Row 59"},
        {kPageUp, "Row 10-Row 34 Row 10"}, {kHome, "Headin-Row 25 Row 01"},
    };
    for (const auto& [key, expected] : steps) {
        machine.Press(key);
        EXPECT_EQ(window(), expected);
    }
    machine.Press(kEnd);
    // Row 15 is the middle of the window's rows 3 to 27, so at the end the thumb must be in the
    // lower half.
    EXPECT_GT(thumb(), 15);
}

TEST_F(BrowserControlsTest, LongPromptsWrapAndTheHelpScrolls) {
    std::u16string help;
    for (int line = 0; line < 15; ++line) help += Format(u"Help %02d\n", line);
    Show(ifr::Form(1,
                   Scoped(Op(IfrOpcode::Checkbox,
                             Question(u"A prompt that is far too long for its one line", 0, 0, help), uint8_t{0})),
                   Op(IfrOpcode::Text, Text(u"Fact"), ifr::kTitle, Text(u"A value that needs a second line"))));
    EXPECT_EQ(ListText(4),
              "   A prompt that is far too long for    [Disabled]\n"
              "   its one line\n"
              "   Fact                                 A value that needs a\n"
              "                                        second line\n");
    machine.Type(u"mmmmmmk");
    EXPECT_EQ(FindOnConsole(u"Help 03"), (Cell{67, 3}));
}

TEST_F(BrowserControlsTest, TheDriverIsAskedAndMayRefuse) {
    Show(ifr::Join(
        ifr::Form(1, Numeric<uint8_t>(Question(u"Number", 0, EFI_IFR_FLAG_CALLBACK), EFI_IFR_DISPLAY_UINT_DEC, 0, 9, 1),
                  Scoped(Op(IfrOpcode::Action, Question(u"Act", 1, EFI_IFR_FLAG_CALLBACK), uint16_t{0})),
                  Link(u"Guarded", 2, EFI_IFR_FLAG_CALLBACK)),
        ifr::Form(2)));
    // Accepted, so the number becomes 1. The second plus is refused and must leave it there.
    machine.Press(u'+');
    changeAnswer = EFI_ACCESS_DENIED;
    machine.Press({u'+', kDown, kEnter});
    EXPECT_EQ(ValueOf(u"Number"), "1");
    // The numeric question has id 1 and the action id 2. A refused change is still recorded,
    // because the driver is asked before the value is set.
    EXPECT_EQ(changing, (std::vector<EFI_QUESTION_ID>{1, 1, 2}));

    // The link is refused at first, so the page stays; the same key follows it once the driver
    // agrees.
    machine.Press({kDown, kEnter});
    EXPECT_EQ(gApplication->CurrentPage()->Record().formId, 1);
    changeAnswer = EFI_SUCCESS;
    machine.Press(kEnter);
    EXPECT_EQ(gApplication->CurrentPage()->Record().formId, 2);
}

TEST_F(BrowserControlsTest, RefreshAndTheResetButtonChangeValuesBehindTheUser) {
    Show(
        ifr::Form(1, Scoped(Op(IfrOpcode::ResetButton, Text(u"Reset"), ifr::kTitle, uint16_t{0})),
                  Numeric<uint16_t>(Question(u"Setting", 0), EFI_IFR_DISPLAY_UINT_DEC, 0, 99, 1, ifr::Default16(0, 42)),
                  Numeric<uint8_t>(Question(u"Sensor", 2), EFI_IFR_DISPLAY_UINT_DEC, 0, 99, 0,
                                   Op(IfrOpcode::Refresh, uint8_t{1}))));
    // Writing the variable directly goes round the engine's cache, so the new value can show up
    // only through the refresh, which is due after one second.
    Bytes stored(kVariableSize);
    stored[2] = 77;
    WriteVariable(kVariable, kFirmwareVariable, stored);
    machine.RunFor(1s);
    EXPECT_EQ(ValueOf(u"Sensor"), "77");
    // The focus is still on the reset button, the first control. It applies default 0, which for
    // Setting is 42.
    machine.Press(kEnter);
    EXPECT_EQ(ValueOf(u"Setting"), "42");
}

TEST_F(BrowserControlsTest, TheGraphicalMethodsKeepRefreshingWhileNothingIsBeingEdited) {
    constexpr uint16_t kHour = 4, kSensor = 2;
    // Normal storage keeps the time in the variable instead of the clock, so the test can change
    // the hour by writing offset 4.
    Show(ifr::Form(
        1,
        Scoped(Op(IfrOpcode::Time, Question(u"Alarm", kHour), QF_STORAGE_NORMAL), Op(IfrOpcode::Refresh, uint8_t{1})),
        Numeric<uint8_t>(Question(u"Sensor", kSensor), EFI_IFR_DISPLAY_UINT_DEC, 0, 99, 0,
                         Op(IfrOpcode::Refresh, uint8_t{1}))));
    InstallGuiDateTimeMethods();
    const auto store = [](uint8_t hour, uint8_t sensor) {
        Bytes stored(kVariableSize);
        stored[kHour] = hour;
        stored[kSensor] = sensor;
        WriteVariable(kVariable, kFirmwareVariable, stored);
    };
    store(7, 77);
    machine.RunFor(1s);
    EXPECT_EQ(std::pair(Edited<uint8_t>(kHour), Edited<uint8_t>(kSensor)), std::pair(uint8_t{7}, uint8_t{77}));

    // The digit goes to the hour, which has the focus, and opens an entry that is not finished
    // yet.
    machine.Type(u"1");
    store(8, 78);
    machine.RunFor(1s);
    EXPECT_EQ(std::pair(Edited<uint8_t>(kHour), Edited<uint8_t>(kSensor)), std::pair(uint8_t{7}, uint8_t{77}))
        << "a pending entry holds back the whole page";
    // Tab ends the entry, so refreshing resumes. It reads the variable again, and the hour becomes
    // the stored 8 instead of the typed 1.
    machine.Press(kTab);
    machine.RunFor(1s);
    EXPECT_EQ(std::pair(Edited<uint8_t>(kHour), Edited<uint8_t>(kSensor)), std::pair(uint8_t{8}, uint8_t{78}));
}

TEST_F(BrowserControlsTest, EscapeFollowsTheWayThereAndAModalPageIgnoresIt) {
    // Form 4 can be reached from both 1 and 3, so a fixed parent would not tell which way the user
    // came.
    Show(ifr::Join(ifr::Form(1, Link(u"To 2", 2), Link(u"To 4", 4)), ifr::Form(2, Link(u"To 3", 3)),
                   ifr::Form(3, Link(u"To 4", 4)), ifr::Form(4, Link(u"To 5", 5)),
                   ifr::Form(5, Op(IfrOpcode::ModalTag), Link(u"Back to 4", 4))));
    // Hands Escape to the page itself, past the application and the run loop, and returns the form
    // that is current afterwards.
    const auto escape = [] {
        Action action{KeyRecord{.scanCode = SCAN_ESC}};
        gApplication->CurrentPage()->HandleAction(action);
        return gApplication->CurrentPage()->Record().formId;
    };
    // Each Enter follows the first link, so the way is 1, 2, 3, 4, 5. Form 5 is modal and keeps
    // the user.
    machine.Type(u"\r\r\r\r");
    EXPECT_EQ(escape(), 5);
    // The link leads back to 4, which is already on the way. Escape must then go to 3 and not to
    // 5, so returning by a link shortens the way.
    machine.Press(kEnter);
    EXPECT_EQ(escape(), 3);
    EXPECT_EQ(escape(), 2);
    EXPECT_EQ(escape(), 1);
}

TEST_F(BrowserControlsTest, ThePageFollowsItsDriversForms) {
    // Built before Show, although it is published later, so that its text is among the strings
    // that Show installs. The update brings forms alone and relies on those strings.
    const Bytes later = ifr::Form(1, Link(u"Later", 1));
    Show(ifr::Form(1, Link(u"Earlier", 1)));
    const Bytes list = PackageList(kGuid, {FormPackage(later)});
    const auto* database = Locate<EFI_HII_DATABASE_PROTOCOL>();
    database->UpdatePackageList(database, handle, reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(list.data()));
    machine.RunFor(300ms);
    EXPECT_EQ(ListText(26), " ► Later\n");

    database->RemovePackageList(database, handle);
    machine.RunFor(300ms);
    // With its form set gone, the browser still needs a page to draw, so another one has to take
    // its place.
    EXPECT_NE(gApplication->CurrentPage(), nullptr);
    EXPECT_FALSE(ConsoleShows(u"Later"));
}

}  // namespace
