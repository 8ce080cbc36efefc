/*
 * These tests boot a simulated machine, enter setup and drive the dashboard by keys, clicks and
 * drags, then read back the shown texts, the page nodes and the stored variables. Edits stay
 * pending until they are saved, so several tests look at the page or the cache first and at the
 * variables only after the reset. Tests that alter the firmware's services or boot order wait
 * until POST is ready, make the change and only then press Delete. The last suite repeats one walk
 * through the pages for each gap in the board's data.
 */
#include <numeric>

#include "engine/boot/security/security_drives.h"
#include "engine/boot_flow.h"
#include "engine/hii_strings.h"
#include "engine/text/text_layout.h"
#include "engine/values/variables.h"
#include "frontend/dashboard/brisk_parts.h"
#include "frontend/dashboard/memory_profile.h"
#include "frontend/pages/page_manager.h"
#include "tests/engine/boot/boot_fixture.h"
#include "tests/frontend/setup_fixture.h"
#include "uefi/base/format.h"
#include "uefi/base/text.h"
#include "uefi/vendor/board_information.h"
#include "uefi/vendor/fan_control.h"
#include "uefi/vendor/platform_state.h"

// The sanitizer runtime provides this count of heap bytes; it is declared by hand and links only
// in a build that includes that runtime.
extern "C" size_t __sanitizer_get_current_allocated_bytes();

namespace {

using namespace board::form;
using namespace platform::keys;
using namespace std::chrono_literals;
using testing::Contains;
using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;
using Order = std::vector<uint16_t>;

class DashboardTest : public SetupTest {
protected:
    // The value is stored before the machine boots, so setup already finds it when it chooses its
    // first page.
    DashboardTest() { board::form::Setup::kStartInBriskMode.Store(1); }

    void SaveAndReset() {
        // The first key opens the review of changes and the second confirms it, which ends the run
        // in a reset.
        machine.Press({kF10, kEnter});
        ASSERT_EQ(machine.RunToEnd(), platform::Machine::State::Reset);
    }

    void DragBootItem(size_t from, size_t to) {
        const auto& items = BriskNode(BriskStyle::BootList).children;
        const CView &source = *items.at(from)->View(), &target = *items.at(to)->View();
        // The drop point lies 10 pixels past the grab height of the target, in the direction of
        // the drag. Moving item 0 to 1 ends 10 pixels lower than that height, moving 1 to 0 ends
        // 10 pixels higher, so the item passes its target.
        const int x = source.GetScreenX() + 100, beyond = to > from ? 10 : -10;
        machine.Drag(x, source.GetScreenY() + 27, x, target.GetScreenY() + 27 + beyond);
    }

    // A missing variable makes value() throw, which fails the test instead of comparing an empty
    // order.
    static Order StoredBootOrder() { return ElementsOf<uint16_t>(ReadVariable(u"BootOrder").value()); }
};

TEST_F(DashboardTest, ShowsTheMachineAndChangesPlaceWithAdvancedMode) {
    EnterSetup();
    for (const char* text : {"BIOS Ver. 3803", "Quad-Core", "3500 MHz", "16384 MB (DDR4 2400MHz)", "8192MB 2400MHz",
                             "Test disk 1 (0.0GB)", " RPM", "1.23"}) {
        EXPECT_THAT(Texts(), Contains(HasSubstr(text)));
    }
    EXPECT_FALSE(Shows("N/A"));

    machine.Press(kF7);
    EXPECT_EQ(gShownPage, gAdvancedPage);
    machine.Press(kF7);
    EXPECT_EQ(gShownPage, gBriskPage);
    // Coming back must leave the two disks listed once, not add them a second time.
    EXPECT_EQ(BriskNode(BriskStyle::BootList).children.size(), 2u);
}

TEST_F(DashboardTest, AChangeOfLanguageRewritesTheInformationAtOnce) {
    EnterSetup();
    const CView& button = *BriskNode(BriskStyle::LanguageButton).View();
    machine.Click(button.GetScreenX() + 10, button.GetScreenY() + 10);
    const auto german = std::ranges::find(gLanguages, std::string{"de-DE"}, &Language::code) - gLanguages.begin();
    // Home puts the selection on the first language, so the index of German in the table is the
    // number of steps down.
    machine.Press(kHome);
    for (ptrdiff_t step = 0; step < german; ++step) machine.Press(kDown);
    machine.Press(kEnter);
    ASSERT_EQ(gCurrentLanguageCode, "de-DE");
    EXPECT_THAT(Texts(), Contains(HasSubstr("BIOS-Version 3803")));
    EXPECT_THAT(Texts(), Not(Contains(HasSubstr("BIOS Ver."))));
    // Texts keeps the colour escapes, so the one in front of the translated word has to be spelled
    // out here.
    EXPECT_THAT(Texts(), Contains(HasSubstr("SATA6G_2: \x1B[;45;mk. A.")));
}

TEST_F(DashboardTest, EachDriveHasOnePortNameOnEveryScreen) {
    EnterSetup();
    size_t drives = 0;
    // The first index without a drive returns null and ends the loop, which leaves the number of
    // drives in the counter.
    for (; const DriveSecurityRecord* drive = GetSecurityDrive(drives); ++drives) {
        const std::string securityName = ToAscii(HiiText(gEngineHiiHandle, drive->nameToken));
        const std::string model = ToAscii(HiiText(gEngineHiiHandle, drive->modelToken));
        // Taking the model off the end leaves the port label: "SATA6G_1: Test disk 1" without
        // "Test disk 1" is "SATA6G_1: ".
        const std::string label = securityName.substr(0, securityName.size() - model.size());
        SCOPED_TRACE(securityName);
        EXPECT_THAT(label, EndsWith(": "));
        const auto line = std::ranges::find_if(BriskNode(BriskStyle::StorageList).children, [&](const auto& node) {
            return ToAscii(StripColorEscapes(node->model.shown.Text())).find(model) != std::string::npos;
        });
        ASSERT_NE(line, BriskNode(BriskStyle::StorageList).children.end());
        // Only the beginning has to agree, because the storage line goes on with the capacity.
        EXPECT_THAT(ToAscii(StripColorEscapes((*line)->model.shown.Text())), testing::StartsWith(securityName));
    }
    EXPECT_EQ(drives, 2u);
}

// Each function key of setup works on the mode pages that the key table gives it, and on no other.
TEST_F(DashboardTest, TheFunctionKeysWorkWhereTheKeyTableSays) {
    const struct {
        platform::Key key;
        bool inAdvancedMode, inBriskMode;
    } cases[] = {
        {kF1, true, false}, {kF2, true, false}, {kF3, true, false}, {kF5, true, true},
        {kF6, true, true},  {kF8, false, true}, {kF10, true, true},
    };
    EnterSetup();
    for (PageNode* page : {gBriskPage, gAdvancedPage}) {
        // F7 itself is not in the table, since it is the key that switches between the two pages.
        if (gShownPage != page) machine.Press(kF7);
        ASSERT_EQ(gShownPage, page);
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "scan code " << c.key.scanCode);
            machine.Press(c.key);
            // A key counts as working if something other than the mode page is shown after it. On
            // a page where the key has no function, the page must stay.
            EXPECT_EQ(gShownPage != page, page == gAdvancedPage ? c.inAdvancedMode : c.inBriskMode);
            // What a key opened may take more than one Esc to leave; after three the next check
            // gives up, so that later keys are not tried on the wrong page.
            for (int tries = 0; tries < 3 && gShownPage != page; ++tries) machine.Press(kEsc);
            ASSERT_EQ(gShownPage, page);
        }
    }
}

TEST_F(DashboardTest, TheArrowKeysVisitEveryControlInTurn) {
    EnterSetup();
    std::vector<std::string> visited;
    // The text is noted before Down is pressed, so the control that has the focus on entry is the
    // first of the 14.
    for (int step = 0; step < 14; ++step, machine.Press(kDown)) visited.push_back(FocusedText());
    for (const char* text : {"Vento Control", "Normal", "Switch all", "Test disk 2", "Boot Menu(F8)", "Default(F5)"}) {
        EXPECT_THAT(visited, Contains(HasSubstr(text)));
    }
}

TEST_F(DashboardTest, DraggingMovesOnlyTheListedEntriesOfALongOrder) {
    Order order(14);
    // The numbers run from 0x10 to 0x1D, and 0x11 is the one option made hidden below.
    std::iota(order.begin(), order.end(), 0x10);
    for (const uint16_t number : order) {
        const std::u16string name = Format(u"Boot%04X", number);
        const uint32_t attributes = number == 0x11 ? kHidden : kActive;
        const DevicePath path = DevicePath{}.AppendFile(name);
        ByteWriter option;
        // This is the layout of a UEFI load option: attributes, length of the device path,
        // description, then the path itself. The length has to match the bytes appended last.
        option.U32(attributes).U16(static_cast<uint16_t>(path.View().size())).Ucs2(name).Append(path.View());
        WriteVariable(name, kStoredVariable, option.View());
    }
    // Among the listed ones, an unused entry and the number of an option that is gone, which the boot manager would
    // take out again if it ran before the setup.
    constexpr uint16_t kUnused = 0xFFFF, kGone = 0x40;
    // The second position counts the entry just inserted. The order then begins 0x10, 0x11,
    // unused, 0x12, 0x13, gone, 0x14.
    order.insert(order.begin() + 2, kUnused);
    order.insert(order.begin() + 5, kGone);
    Boot();
    ASSERT_TRUE(machine.RunUntil([] { return gPostStatus == PostStatus::Ready; }));
    WriteVariable(u"BootOrder", kStoredVariable, BytesOfElements(order));
    machine.Press(kDelete);
    ASSERT_TRUE(machine.RunUntil([] { return gPostStatus == PostStatus::InSetup; }));
    machine.RunFor(1s);
    // Of the 16 entries, 13 are listed; the hidden, the unused and the gone one are not.
    ASSERT_EQ(BriskNode(BriskStyle::BootList).children.size(), order.size() - 3);

    Click("Switch all");
    DragBootItem(0, 5);
    machine.Press(kF10);

    // The first listed option goes behind the fifth after it; what is not listed keeps its place.
    const size_t firstListedPlaces[] = {0, 3, 4, 6, 7, 8};
    Order expected = order;
    for (size_t i = 0; i < std::size(firstListedPlaces); ++i) {
        // Each place takes the number of the next listed place, and the remainder wraps the last
        // one round to the first. The listed 0x10, 0x12, 0x13, 0x14, 0x15, 0x16 become 0x12, 0x13,
        // 0x14, 0x15, 0x16, 0x10.
        expected[firstListedPlaces[i]] = order[firstListedPlaces[(i + 1) % std::size(firstListedPlaces)]];
    }
    // The review is open but not confirmed, so the new order is looked for in the cache and not in
    // the variable.
    EXPECT_EQ(ElementsOf<uint16_t>(CopyCacheEntry(VariableIndex::kBootOrder)), expected);

    // Saving gives the unused place to a disabled option and drops the one that is gone.
    machine.Press(kEnter);
    ASSERT_EQ(machine.RunToEnd(), platform::Machine::State::Reset);
    const auto unlisted = [](uint16_t number) { return number == 0x11 || number == kUnused || number == kGone; };
    std::erase_if(expected, unlisted);
    Order stored = StoredBootOrder();
    // The hidden option was second before the drag and has to be second still.
    EXPECT_EQ(stored.at(1), 0x11);
    // Numbers that the test did not expect are left out, so the comparison is about the order of
    // the listed options; one that got lost or doubled would still show.
    std::erase_if(stored, [&](uint16_t number) { return std::ranges::find(expected, number) == expected.end(); });
    EXPECT_EQ(stored, expected);
}

TEST_F(DashboardTest, ADraggedOrderDoesNotOutliveLoadingThePreviousValues) {
    EnterSetup();
    const Order before = StoredBootOrder();
    DragBootItem(0, 1);
    machine.Press(kF7);
    Open("Boot");
    // The advanced page already shows the dragged order, although nothing has been saved yet.
    EXPECT_THAT(ValueOf("Boot Option #1"), HasSubstr("disk 2"));

    // Loading the previous values has to take back the drag as well, or the save that follows
    // would store it.
    machine.Press({kF2, kEnter});
    SaveAndReset();
    EXPECT_EQ(StoredBootOrder(), before);
}

TEST_F(DashboardTest, TheReviewListsTheTuningModeAndTheDraggedOrder) {
    EnterSetup();
    // The review is opened once with nothing changed, to see its empty message, and closed again
    // so that the clicks reach the page.
    machine.Press(kF10);
    EXPECT_TRUE(Shows("You have not made any changes to the BIOS settings."));
    machine.Press(kEsc);

    // A click on the shown mode moves on to the next one, which is why the review reports a change
    // from Normal to VEXA Optimal.
    Click("Normal");
    DragBootItem(0, 1);
    machine.Press(kF10);
    EXPECT_TRUE(Shows("BRISK System Tuning [Normal]->[VEXA Optimal]"));
    EXPECT_THAT(Texts(), Contains(testing::StartsWith("Boot Priority [")));
    EXPECT_FALSE(Shows("You have not made any changes to the BIOS settings."));
}

TEST_F(DashboardTest, TheTuningModeAndTheMemoryProfileAreSaved) {
    EnterSetup();
    // Each click looks for the text that the one before it produced: Normal leads to VEXA Optimal,
    // and that to Power Saving.
    for (const char* mode : {"Normal", "VEXA Optimal"}) Click(mode);
    EXPECT_TRUE(Shows("Power Saving"));

    const CView& selector = *BriskNode(BriskStyle::MemoryProfileSelector).View();
    machine.Click(selector.GetScreenX() + 20, selector.GetScreenY() + 15);
    machine.Press({kUp, kEnter});
    EXPECT_TRUE(Shows("DDR4-2933 16-17-17-36 1.35V"));

    SaveAndReset();
    // Power Saving is recorded by the overclock setting, while the stored tuning mode is 0.
    EXPECT_EQ(board::form::Setup::kTuningMode.Stored(), 0);
    EXPECT_EQ(Overclock::kPowerSaving.Stored(), 1);
    EXPECT_EQ(Overclock::kMemoryProfile.Stored(), 1);
}

// A memory profile service that offers what a case says and counts the calls it gets.
struct ProfileOffer {
    MemoryProfileKind kind;
    uint8_t current;
    // The first two fields are what the service answers; this one and the next are what the
    // selector must make of it.
    std::vector<Str> entries;
    Str shown;
};

// The protocol consists of plain function pointers, so its answers and its call count have to be
// globals.
ProfileOffer gOffer;
int gProfileCalls = 0;
// Asking for the kind is not counted; only setting and reading the choice are.
MemoryProfileProtocol gFakeProfiles{[] { return gOffer.kind; },
                                    [](uint8_t) {
                                        ++gProfileCalls;
                                        return EFI_SUCCESS;
                                    },
                                    [](uint8_t* choice) {
                                        ++gProfileCalls;
                                        *choice = gOffer.current;
                                        return EFI_SUCCESS;
                                    },
                                    {}};

TEST_F(DashboardTest, AMemoryProfileBeyondTheOfferShowsDisabled) {
    using enum MemoryProfileKind;
    constexpr auto kFirst = Str::MemoryProfile1, kSecond = Str::MemoryProfile2, kOff = Str::MemoryProfileDisabled;
    // The choice is an index into the offered entries. With both profiles, 1 is the second one,
    // while 7 lies beyond the list and falls back to Disabled. A service with an unknown kind
    // offers Disabled alone.
    const ProfileOffer offers[] = {
        {Both, 1, {kFirst, kSecond, kOff}, kSecond},
        {Both, 7, {kFirst, kSecond, kOff}, kOff},
        {First, 2, {kFirst, kOff}, kOff},
        {Second, MemoryProfileProtocol::kNoChoice, {kSecond, kOff}, kOff},
        {MemoryProfileKind{4}, 0, {kOff}, kOff},
        {MemoryProfileKind{0xFF}, 0, {kOff}, kOff},
    };
    Boot();
    ASSERT_TRUE(machine.RunUntil([] { return gPostStatus == PostStatus::Ready; }));
    const EFI_GUID guid = MemoryProfileProtocol::kGuid;
    // The board's own service goes first, so that a search for the protocol can only find the
    // fake. This happens before Delete opens the pages that use it.
    ASSERT_EQ(gBS->UninstallProtocolInterface(HandlesWith(guid).at(0), &guid, Locate<void>(guid)), EFI_SUCCESS);
    InstallOnNewHandle(gFakeProfiles);
    machine.Press(kDelete);
    machine.RunFor(1s);
    ASSERT_EQ(gShownPage, gBriskPage);

    // The reference is taken once and read after each refresh, so the refresh has to update this
    // same list.
    const ListSource& list = BriskNode(BriskStyle::MemoryProfileSelector).model.payload.list;
    for (const ProfileOffer& offer : offers) {
        SCOPED_TRACE(testing::Message() << "kind " << int(offer.kind) << ", choice " << int(offer.current));
        gOffer = offer;
        gProfileCalls = 0;
        RunInSetup([] { RefreshMemoryProfileSelector(false); });
        EXPECT_EQ(list.textIds, offer.entries);
        // The index is checked before it is used on the next line.
        ASSERT_LT(list.selected, list.textIds.size());
        EXPECT_EQ(list.textIds[list.selected], offer.shown);
        // A service of an unknown kind is not asked for its choice, nor told one.
        if (offer.kind > Both) {
            EXPECT_EQ(gProfileCalls, 0);
        }
    }
    const CView& selector = *BriskNode(BriskStyle::MemoryProfileSelector).View();
    // The last offer, of an unknown kind, is still in force. Confirming its only entry must not
    // pass a choice to the service either, so the count stays at 0.
    machine.Click(selector.GetScreenX() + 20, selector.GetScreenY() + 15);
    machine.Press(kEnter);
    EXPECT_EQ(gProfileCalls, 0);
}

TEST_F(DashboardTest, LoadingDefaultsResetsThePanels) {
    // A profile is chosen before the boot, so that loading the defaults has something to drop; its
    // DDR4-3200 text must be gone afterwards.
    Overclock::kMemoryProfile.Store(0);
    EnterSetup();
    Click("Normal");
    DragBootItem(0, 1);
    machine.Press({kF5, kEnter});

    EXPECT_TRUE(Shows("Normal"));
    EXPECT_THAT(Texts(), testing::Not(Contains(HasSubstr("DDR4-3200"))));
    // Nothing is saved here: the list itself has to return to the order that the variable still
    // holds.
    EXPECT_EQ(BriskNode(BriskStyle::BootList).FirstChild()->model.payload.number, StoredBootOrder().front());
}

TEST_F(DashboardTest, ItsAnimationsRedrawLittleAndItsMemoryStaysFlat) {
    EnterSetup();
    // The first ten seconds let the page fill its caches, so that one-time allocations do not
    // count as growth.
    machine.RunFor(10s);
    const size_t heap = __sanitizer_get_current_allocated_bytes();
    const size_t blocks = platform::PoolBlocksInUse();
    const uint64_t pixels = platform::PixelsDrawn();

    constexpr auto kWatched = 20s;
    machine.RunFor(kWatched);
    // Dividing the durations gives a whole number of 62 ms steps, 322 in 20 seconds, so the result
    // is an average per step.
    const uint64_t pixelsPerStep = (platform::PixelsDrawn() - pixels) / (kWatched / 62ms);
    // The lower bound of 19,224 pixels proves that the animations run at all; the upper one,
    // 98,304, is an eighth of a 1024 by 768 screen.
    EXPECT_GT(pixelsPerStep, 356u * 54);
    EXPECT_LT(pixelsPerStep, 1024u * 768 / 8);
    EXPECT_EQ(platform::PoolBlocksInUse(), blocks);
    EXPECT_LT(__sanitizer_get_current_allocated_bytes(), heap + 8192);  // Room for the glyphs of new digits.
}

// One protocol that the board lacks, one variable that is too short or one that is missing, and the line that has
// nothing to show then.
struct Gap {
    // The name becomes part of the test's name, so it has to be unique and made of letters and
    // digits.
    const char* name;
    // The first of protocol, variable and missingVariable that is set decides what is taken away;
    // a row fills in just one of them.
    std::optional<EFI_GUID> protocol;
    const board::SettingVariable* variable;
    // Left empty where no single line is checked; the search for invented readings still applies
    // to such a row.
    std::optional<BriskStyle> emptyLine;
    const char16_t* missingVariable = nullptr;
};

const Gap kGaps[] = {
    {"PlatformInfo", PlatformInfoProtocol::kGuid, nullptr, BriskStyle::LineValue},
    {"HardwareMonitor", HardwareMonitorProtocol::kGuid, nullptr, BriskStyle::ReadingValue},
    {"ModuleInfo", SystemInfoProviderProtocol::kGuid, nullptr, BriskStyle::DeviceLine},
    {"CpuName", CpuNameProtocol::kGuid, nullptr, {}},
    {"VoltageInfo", VoltageInfoProtocol::kGuid, nullptr, {}},
    {"MemoryProfile", MemoryProfileProtocol::kGuid, nullptr, {}},
    {"FanControl", FanControlProtocol::kGuid, nullptr, {}},
    {"StorageInfo", StorageInfoProtocol::kGuid, nullptr, {}},
    {"BoardInfo", BoardInfoProtocol::kGuid, nullptr, {}},
    {"CoreVoltage", VoltageInfoProtocol::kCore, nullptr, {}},
    {"Setup", {}, &board::form::Setup::kVariable, BriskStyle::FanSpeed},
    {"Vento", {}, &Vento::kVariable, BriskStyle::FanSpeed},
    {"VentoConfig", {}, &VentoConfig::kVariable, {}},
    {"Overclock", {}, &Overclock::kVariable, {}},
    {"BootOrder", {}, nullptr, {}, u"BootOrder"},
};

// GoogleTest finds this by argument type and prints the name in failure messages instead of the
// raw bytes of the struct.
void PrintTo(const Gap& gap, std::ostream* out) { *out << gap.name; }

class IncompleteBoardTest : public DashboardTest, public testing::WithParamInterface<Gap> {};

TEST_P(IncompleteBoardTest, ThePagesStillOpenAndMakeUpNoReading) {
    const Gap& gap = GetParam();
    Boot();
    ASSERT_TRUE(machine.RunUntil([] { return gPostStatus == PostStatus::Ready; }));
    if (const auto& guid = gap.protocol) {
        ASSERT_EQ(gBS->UninstallProtocolInterface(HandlesWith(*guid).at(0), &*guid, Locate<void>(*guid)), EFI_SUCCESS);
    } else if (gap.variable) {
        // A single byte under the variable's own name and attributes leaves it present but shorter
        // than its fields need.
        WriteVariable(gap.variable->Id(), gap.variable->attributes, Bytes{1});
    } else {
        ASSERT_EQ(DeleteVariable(gap.missingVariable), EFI_SUCCESS);
    }
    // The gap is made after the drivers have started and before setup opens, so it is the pages
    // that have to cope with it.
    machine.Press(kDelete);
    machine.RunFor(1s);

    // The key is pressed after each pass, so both mode pages are examined and the second press
    // returns to the first.
    for (int page = 0; page < 2; ++page, machine.Press(kF7)) {
        // A zero counts only at the start of a text or right after a colour escape, which ends in
        // "m". So "0 MHz" and "0.000 V" are caught, while "1.200 V" is not.
        EXPECT_THAT(Texts(), testing::Not(Contains(testing::ContainsRegex("(^|m)0(\\.0+)? (V|MHz|MB)"))));
    }
    // Which page opens first depends on a Setup value, and one of the rows cuts that variable
    // short.
    if (gShownPage != gBriskPage) machine.Press(kF7);
    ASSERT_EQ(gShownPage, gBriskPage);
    if (gap.emptyLine) {
        EXPECT_THAT(ToAscii(BriskNode(*gap.emptyLine).model.shown.Text()), EndsWith("N/A"));
    }
    // Reading is not enough: the mode button, the keys and the final save must also work with the
    // gap in place, up to the reset.
    Click("Normal");
    machine.Press({kF6, kRight, kLeft, kLeft, kEsc});
    SaveAndReset();
}

// The prefix is left empty, and the last argument names each case after its gap instead of its
// index.
INSTANTIATE_TEST_SUITE_P(, IncompleteBoardTest, testing::ValuesIn(kGaps),
                         [](const auto& test) { return test.param.name; });

}  // namespace
