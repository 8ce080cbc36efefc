// A visit as a whole, and the pages of other drivers in it.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>

#include "driver/main.h"
#include "engine/boot_flow.h"
#include "engine/forms/browser.h"
#include "engine/front_end.h"
#include "engine/hii_strings.h"
#include "engine/post_services.h"
#include "frontend/dialogs/dialog_style.h"
#include "frontend/pages/page_manager.h"
#include "tests/engine/form_driver.h"
#include "tests/engine/ifr_builder.h"
#include "tests/frontend/setup_fixture.h"
#include "tests/support/power_cycles.h"
#include "uefi/base/text.h"
#include "uefi/protocol/hii_database.h"
#include "uefi/vendor/image_resource.h"

using namespace std::chrono_literals;
using namespace platform::keys;
using namespace ifr;
using State = platform::Machine::State;

namespace {

enum Token : uint16_t { kSpeed = 2, kExtra, kWidth, kLow, kHigh, kStepped };

// How many keys and clicks SurvivesAMonkey sends over all its seeds, unless BRISK_MONKEY_EVENTS says otherwise.
constexpr size_t kMonkeyEvents = 1200;
constexpr uint32_t kMonkeySeeds = 4;
// One in this many times, a dialog that leads out of setup is confirmed; once more, it gets a random key.
constexpr uint32_t kMonkeyLeaveOdds = 8;
// One in this many events goes back as far as it can and quits without saving, which boots a disk.
constexpr uint32_t kMonkeyDiscardOdds = 300;
constexpr int kDeepestPage = 8;
constexpr char16_t kPassword[] = u"abc";
// Either for the settings as a whole, or naming the driver's form set that refused its own.
constexpr char kSaveFailed[] = "could not be saved. Your changes are still here.";
constexpr char kPartsNotSaved[] = "The settings were saved, but these could not be:";

// Room for the name of a boot option, passed from a start to the test.
constexpr size_t kLongestOptionName = 200;
// For POST to offer setup, and for setup to start; a board that does neither in this time is taken to be locked.
constexpr auto kMonkeyPatience = 10s;

// Runs the jobs, each in a process of its own, a few at a time.
void RunInTurns(std::span<const std::function<void()>> jobs) {
    constexpr size_t kJobsAtOnce = 8;
    for (size_t first = 0; first < jobs.size(); first += kJobsAtOnce) {
        RunSideBySide(jobs.subspan(first, std::min(kJobsAtOnce, jobs.size() - first)));
    }
}

bool BootedADisk() {
    const auto& started = platform::StartedImages();
    return std::ranges::count(started, "disk 1") + std::ranges::count(started, "disk 2") > 0;
}

size_t MonkeyEvents() {
    const char* events = std::getenv("BRISK_MONKEY_EVENTS");
    return events && *events ? std::strtoull(events, nullptr, 10) : kMonkeyEvents;
}

// The builder gives every statement the title as its prompt.
Bytes Named(Token prompt, Bytes statement) {
    WriteAt(statement, IfrField::kPrompt, prompt);
    return statement;
}

Bytes Unsigned(Bytes numeric) {
    numeric[IfrField::kKindFlags] |= static_cast<uint8_t>(DisplayForm::UnsignedDecimal);
    return numeric;
}

Bytes OneOf32(Question question, const Bytes& options) {
    return Scoped(Op(IfrOpcode::OneOf, question.Header(), IfrType::Uint32, Bytes(3 * sizeof(uint32_t))), options);
}

Bytes Choice32(Token text, uint32_t value) {
    return Op(IfrOpcode::OneOfOption, text, uint8_t{0}, IfrType::Uint32, value);
}

Bytes Numeric32(Question question, uint32_t minimum, uint32_t maximum, uint32_t step) {
    const uint32_t limits[] = {minimum, maximum, step};
    return Scoped(Op(IfrOpcode::Numeric, question.Header(), IfrType::Uint32, limits));
}

const Bytes kSpeedRow = Named(kSpeed, Unsigned(Numeric16({.id = 1, .flags = EFI_IFR_FLAG_CALLBACK})));
const Bytes kExtraRow = Named(kExtra, Checkbox({.id = 2, .offset = 2}));

struct Area {
    int x, y, width, height;
};
constexpr Area kTabBar{44, 81, 749, 29};

class Visit : public SetupTest {
protected:
    void InstallDriver() { driver.Install(FormDriver::FormSet(Form(1, kSpeedRow)), {u"Speed", u"Extra"}); }

    void OpenDriverPage() {
        InstallDriver();
        EnterSetup();
        Open("Advanced");
        machine.Press({kEnd, kEnter});
        ASSERT_TRUE(Shows("Speed"));
    }

    void OnChanging(std::function<EFI_STATUS(EFI_BROWSER_ACTION_REQUEST&)> react) {
        driver.onCallback = [react](const FormDriver::Call& call, auto&, EFI_BROWSER_ACTION_REQUEST& request) {
            return call.action == EFI_BROWSER_ACTION_CHANGING ? react(request) : EFI_SUCCESS;
        };
    }

    // Visits one after another, going on with the settings that each one leaves.
    void RunMonkey(uint32_t seed, size_t events) {
        const Bytes factorySettings = platform::NonVolatileVariables();
        const SharedWithStarts<MonkeyVisit> visit;
        size_t sent = 0;
        int visitsOutside = 0;
        uint32_t number = 1;
        std::map<VisitEnd, int> ends;
        for (; sent < events; ++number) {
            *visit = {};
            ASSERT_TRUE(RunStart([&] { Monkey(seed, number, events - sent, *visit); }))
                << "seed " << seed << ", visit " << number;
            sent += visit->sent;
            ++ends[visit->end];
            if (visit->entered) {
                visitsOutside = 0;
                continue;
            }
            // The monkey chose settings under which DEL does not lead into setup, such as a password that it does not
            // know: clear them, as the jumper on a board would.
            ASSERT_LT(++visitsOutside, 2) << "setup cannot be entered with the board's settings";
            platform::ReplaceVariables(factorySettings);
        }
        std::printf("Seed %u sent %zu events in %u visits: %d reset, %d booted, %d went on, %d never got into setup\n",
                    seed, sent, number - 1, ends[VisitEnd::Reset], ends[VisitEnd::Booted], ends[VisitEnd::Other],
                    ends[VisitEnd::Outside]);
    }

    enum class VisitEnd { Outside, Reset, Booted, Other };
    struct MonkeyVisit {
        bool entered;
        size_t sent;
        VisitEnd end;
    };

    void Monkey(uint32_t seed, uint32_t number, size_t events, MonkeyVisit& visit) {
        constexpr platform::Key kKeys[] = {kDown,  kDown,  kDown,  kDown,      kUp,     kUp,      kLeft, kRight, kRight,
                                           kEnter, kEnter, kEnter, kEsc,       kEsc,    kTab,     kEnd,  kHome,  kF1,
                                           kF2,    kF3,    kF4,    kF5,        kF6,     kF7,      kF8,   kF10,   kF12,
                                           u'+',   u'-',   u'1',   kBackspace, kDelete, kPageDown};
        Boot();
        if (!machine.RunUntil([] { return gPostStatus == PostStatus::Ready; }, kMonkeyPatience)) return;
        machine.Press(kDelete);
        if (!machine.RunUntil([] { return gPostStatus == PostStatus::InSetup; }, kMonkeyPatience)) return;
        machine.RunFor(1s);
        visit.entered = true;

        std::seed_seq seeds{seed, number};
        std::minstd_rand random{seeds};
        for (; visit.sent < events && gSetupActive && machine.CurrentState() == State::Running; ++visit.sent) {
            const auto x = [&] { return static_cast<int>(random() % kDesignWidth); };
            const auto y = [&] { return static_cast<int>(random() % kDesignHeight); };
            const bool wouldLeave =
                FindNodeByClass(gShownPage, DialogStyle::ReviewOk) || FindNodeByClass(gShownPage, DialogStyle::Ok);
            // Mostly stay, so that a visit gets far; now and then take the way out, so that visits end in every way.
            const auto choice = random() % kMonkeyLeaveOdds;
            if (wouldLeave && choice == 0) {
                machine.Press(kEnter);
            } else if (wouldLeave && choice != 1) {
                machine.Press(kEsc);
            } else if (random() % kMonkeyDiscardOdds == 0) {
                const auto inSetup = [&] { return gSetupActive && machine.CurrentState() == State::Running; };
                for (int page = 0; page < kDeepestPage && inSetup() && !Shows("Quit without saving?"); ++page) {
                    machine.Press(kEsc);
                }
                if (inSetup()) machine.Press(kEnter);
            } else if (random() % 4 == 0) {
                machine.Click(x(), y());
            } else {
                machine.Press(kKeys[random() % std::size(kKeys)]);
            }
            ASSERT_TRUE(!gSetupActive || machine.CurrentState() != State::Running || gShownPage)
                << "seed " << seed << ", visit " << number << ", step " << visit.sent;
        }
        visit.end = machine.CurrentState() == State::Reset ? VisitEnd::Reset
                    : BootedADisk()                        ? VisitEnd::Booted
                                                           : VisitEnd::Other;
    }

    // The non-volatile variables, with the time left out of the log of changes.
    static std::map<std::string, Bytes> KeptValues() {
        auto values = platform::NonVolatileValues();
        for (auto& [name, value] : values) {
            if (!name.starts_with("BiosEventLog ")) continue;
            ByteReader log{value};
            (void)log.Ucs2();
            value = ToBytes(log.Rest());
        }
        return values;
    }

    // The names of the variables that only one has, or that the two hold with different values.
    static std::vector<std::string> Differences(const std::map<std::string, Bytes>& one,
                                                const std::map<std::string, Bytes>& other) {
        std::vector<std::string> names;
        for (const auto& [name, value] : one) {
            if (!other.contains(name) || other.at(name) != value) names.push_back(name);
        }
        for (const auto& [name, value] : other) {
            if (!one.contains(name)) names.push_back(name);
        }
        return names;
    }

    // Edits that a save writes to four kinds of store: the board's settings, the boot order, the administrator
    // password and another driver's store, which it keeps in a variable.
    void EditEveryKindOfStore() {
        driver.keptIn = u"TestStore";
        OpenDriverPage();
        Enter("Speed", u"300");
        machine.Press(kEsc);
        Open("Advanced", {"Power Management"});
        Choose("After Power Loss", "Power On");
        Open("Boot");
        Choose("Boot Option #1", ValueOf("Boot Option #2"));
        Open("Main", {"Security"});
        Activate("Set Administrator Password");
        for (int field = 0; field < 2; ++field) {
            machine.Type(kPassword);
            machine.Press(kEnter);
        }
        ASSERT_EQ(FocusedText(), "Ok");
        machine.Press(kEnter);
    }

    // In a new start: setup asks for the password and shows the edits; leaving it boots.
    void ExpectTheEditsKept(const std::string& firstBootOption) {
        driver.keptIn = u"TestStore";
        InstallDriver();
        Boot();
        ASSERT_TRUE(machine.RunUntil([] { return gPostStatus == PostStatus::Ready; }));
        machine.Press(kDelete);
        ASSERT_TRUE(machine.RunUntilShown(u"Enter Password"));
        machine.Type(kPassword);
        machine.Press(kEnter);
        ASSERT_TRUE(machine.RunUntil([] { return gPostStatus == PostStatus::InSetup; }));
        machine.RunFor(1s);
        Open("Advanced");
        machine.Press({kEnd, kEnter});
        EXPECT_EQ(ValueOf("Speed"), "300");
        machine.Press(kEsc);
        Open("Advanced", {"Power Management"});
        EXPECT_EQ(ValueOf("After Power Loss"), "Power On");
        Open("Boot");
        EXPECT_EQ(ValueOf("Boot Option #1"), firstBootOption);
        machine.Press(kEsc);
        ASSERT_TRUE(Shows("Quit without saving?"));
        machine.Press(kEnter);
        EXPECT_EQ(machine.RunToEnd(), State::Halted);
    }

    FormDriver driver;
};

TEST_F(Visit, ADriverMayRefuseAnEditAndGetsTheOthersAtTheSave) {
    OpenDriverPage();
    OnChanging([](auto&) { return EFI_ACCESS_DENIED; });
    Enter("Speed", u"7");
    EXPECT_EQ(ValueOf("Speed"), "0");

    OnChanging([](auto&) { return EFI_SUCCESS; });
    Enter("Speed", u"300");
    EXPECT_EQ(ReadAt<uint16_t>(driver.store), 0);
    machine.Press({kF10, kEnter});
    EXPECT_EQ(machine.RunToEnd(), State::Reset);
    EXPECT_EQ(ReadAt<uint16_t>(driver.store), 300);
}

TEST_F(Visit, WhatADriverDrawsDuringItsCallbackIsGoneWhenItReturns) {
    OpenDriverPage();
    const auto tabBar = [] { return platform::Screen().Part(kTabBar.x, kTabBar.y, kTabBar.width, kTabBar.height); };
    const platform::Picture before = tabBar();
    OnChanging([](auto&) {
        gST->ConOut->ClearScreen(gST->ConOut);  // As a driver's own browser does on its way out.
        return EFI_SUCCESS;
    });
    Enter("Speed", u"7");
    EXPECT_EQ(ValueOf("Speed"), "7");
    EXPECT_EQ(tabBar(), before);
}

TEST_F(Visit, FormSetsOfOneTitleNameTheirCardsAndKeepTheirPlacesWhenUpdated) {
    FormDriver second;
    driver.devicePath = DevicePath().AppendNode(MacAddressNode{{0x52, 0x54, 0, 0, 0, 1}, 1});
    second.devicePath = DevicePath().AppendNode(MacAddressNode{{0x52, 0x54, 0, 0, 0, 2}, 1});
    InstallDriver();
    second.Install(FormDriver::FormSet(Form(1, kSpeedRow)), {u"Speed"});
    EnterSetup();
    const auto rows = [&] {
        Open("Main");
        Open("Advanced");
        std::vector<std::string> drivers;
        std::ranges::copy_if(Texts(), std::back_inserter(drivers),
                             [](const std::string& text) { return text.starts_with("Test driver"); });
        return drivers;
    };
    const std::vector<std::string> named = {"Test driver (Mac: 52:54:00:00:00:01)",
                                            "Test driver (Mac: 52:54:00:00:00:02)"};
    EXPECT_EQ(rows(), named);

    // As a RAM disk's driver does when a disk is created: its first form gains a row.
    RunInSetup([&] { driver.Update(FormDriver::FormSet(Form(1, kExtraRow, kSpeedRow))); });
    EXPECT_EQ(rows(), named);
}

TEST_F(Visit, ADriverReplacesAndThenRemovesThePageThatIsShown) {
    OpenDriverPage();
    OnChanging([&](auto&) {
        driver.Update(FormDriver::FormSet(Form(1, kExtraRow, kSpeedRow)));
        return EFI_SUCCESS;
    });
    Enter("Speed", u"5");
    EXPECT_EQ(ValueOf("Speed"), "5");
    Activate("Extra");
    EXPECT_EQ(ValueOf("Extra"), "1");
    machine.Press(kEsc);
    EXPECT_TRUE(Shows("CPU Configuration"));

    machine.Press({kEnd, kEnter});
    RunInSetup([&] { driver.Remove(); });
    EXPECT_TRUE(Shows("CPU Configuration"));
    machine.Press({kEnd, kEnter});
    EXPECT_FALSE(Shows("Speed"));
}

// As a driver does that changes the state of its page when a change is committed, and asks for the page to be applied.
TEST_F(Visit, WhatADriverSetsInItsCallbackIsShownAndAppliedWhenItReturns) {
    driver.Install(FormDriver::FormSet(Form(1, kSpeedRow, kExtraRow)), {u"Speed", u"Extra"});
    EnterSetup();
    Open("Advanced");
    machine.Press({kEnd, kEnter});
    driver.onCallback = [](const FormDriver::Call& call, auto&, EFI_BROWSER_ACTION_REQUEST& request) {
        if (call.action == EFI_BROWSER_ACTION_CHANGING) request = EFI_BROWSER_ACTION_REQUEST_FORM_APPLY;
        if (call.action != EFI_BROWSER_ACTION_CHANGED) return EFI_SUCCESS;
        std::u16string blocks = u"OFFSET=2&WIDTH=1&VALUE=01";
        size_t size = (blocks.size() + 1) * sizeof(char16_t);
        return gFormBrowser.BrowserCallback(&gFormBrowser, &size, blocks.data(), false, nullptr, nullptr);
    };
    Enter("Speed", u"5");
    EXPECT_EQ(ValueOf("Extra"), "1");
    EXPECT_EQ(driver.store[0], 5);
    EXPECT_EQ(driver.store[2], 1) << "the page was applied before the driver had set its state";
}

TEST_F(Visit, ADriversRequestToLeaveItsPageGoesBack) {
    OpenDriverPage();
    OnChanging([](EFI_BROWSER_ACTION_REQUEST& request) {
        request = EFI_BROWSER_ACTION_REQUEST_FORM_SUBMIT_EXIT;
        return EFI_SUCCESS;
    });
    Enter("Speed", u"5");
    EXPECT_TRUE(Shows("CPU Configuration"));
}

TEST_F(Visit, SendFormWorksAgainAndAgainAndLeavesNothingBehind) {
    board::form::Setup::kStartInBriskMode.Store(1);
    LoadDriver();
    InstallDriver();
    const PostServicesProtocol before = gPostServices;
    for (uint16_t visit = 1; visit <= 7; ++visit) {
        machine.Start(
            [&] { gFormBrowser.SendForm(&gFormBrowser, &driver.hiiHandle, 1, nullptr, 0, nullptr, nullptr); });
        ASSERT_TRUE(machine.RunUntil([] { return Shows("Speed"); }, 5s));
        EXPECT_EQ(ValueOf("Speed"), std::to_string(visit - 1));
        Enter("Speed", std::u16string(1, u'0' + visit));
        RunInSetup(ConfirmSaveAndExit);
        machine.Press(kEnter);
        ASSERT_EQ(machine.RunToEnd(), State::Returned);
        EXPECT_EQ(gPostServices.ShowMessage, before.ShowMessage);
        EXPECT_EQ(gShownPage, nullptr);
    }
}

// A network driver, for one, reports its address only once its lease has come, after setup has loaded.
TEST_F(Visit, ADriversPageShowsWhatTheDriverHoldsWhenTheUserOpensIt) {
    InstallDriver();
    EnterSetup();
    driver.store[0] = 42;
    Open("Advanced");
    machine.Press({kEnd, kEnter});
    EXPECT_EQ(ValueOf("Speed"), "42");
}

// The store was read after the driver's forms opened, and nothing has been shown since that could make it old.
TEST_F(Visit, SendFormReadsTheStoreOnceAfterTheFormsOpened) {
    LoadDriver();
    InstallDriver();
    int extractsAtOpen = -1;
    driver.onCallback = [&](const FormDriver::Call& call, auto&...) {
        if (call.action == EFI_BROWSER_ACTION_FORM_OPEN) extractsAtOpen = driver.extracts;
        return EFI_SUCCESS;
    };
    machine.Start([&] { gFormBrowser.SendForm(&gFormBrowser, &driver.hiiHandle, 1, nullptr, 0, nullptr, nullptr); });
    ASSERT_TRUE(machine.RunUntil([] { return Shows("Speed"); }, 5s));
    EXPECT_EQ(driver.extracts, extractsAtOpen + 1);
}

TEST_F(Visit, AWideOneOfAndALargeStepKeepTheirFullWidth) {
    constexpr uint16_t kWideAt = 4;
    constexpr uint16_t kSteppedAt = 8;
    constexpr uint32_t kLowValue = 0x10000;
    constexpr uint32_t kHighValue = 0xFEDC0000;
    constexpr uint32_t kStep = 70000;  // More than 16 bits.
    constexpr uint32_t kMaximum = 1'000'000;
    const Bytes wide = Named(
        kWidth, OneOf32({.id = 3, .offset = kWideAt}, Join(Choice32(kLow, kLowValue), Choice32(kHigh, kHighValue))));
    const Bytes stepped = Named(kStepped, Unsigned(Numeric32({.id = 4, .offset = kSteppedAt}, 0, kMaximum, kStep)));
    driver.Install(FormDriver::FormSet(Form(1, wide, stepped)),
                   {u"Speed", u"Extra", u"Width", u"Low", u"High", u"Step"});
    EnterSetup();
    Open("Advanced");
    machine.Press({kEnd, kEnter});
    EXPECT_EQ(ValueOf("Width"), "Low");
    Choose("Width", "High");
    EXPECT_EQ(ValueOf("Width"), "High");
    Focus("Step");
    machine.Press({u'+', u'+', kEnter});
    EXPECT_EQ(ValueOf("Step"), std::to_string(2 * kStep));

    machine.Press({kF10, kEnter});
    EXPECT_EQ(machine.RunToEnd(), State::Reset);
    EXPECT_EQ(ReadAt<uint32_t>(driver.store, kWideAt), kHighValue);
    EXPECT_EQ(ReadAt<uint32_t>(driver.store, kSteppedAt), 2 * kStep);
}

// Without its data the visit has nothing to show, so it must end rather than wait on a blank page.
TEST_F(Visit, EndsAndBootsOnWhenTheFormsCannotBeRead) {
    Boot();
    ASSERT_TRUE(machine.RunUntil([] { return gPostStatus == PostStatus::Ready; }));
    static int refusals = 0;
    const auto registerNotify = gHii.database->RegisterPackageNotify;
    gHii.database->RegisterPackageNotify = [](auto...) -> EFI_STATUS {
        ++refusals;
        return EFI_OUT_OF_RESOURCES;
    };
    machine.Press(kDelete);
    EXPECT_EQ(machine.RunToEnd(), State::Halted);
    gHii.database->RegisterPackageNotify = registerNotify;
    EXPECT_GT(refusals, 0);
    EXPECT_FALSE(gSetupActive);
    EXPECT_EQ(platform::StartedImages().back(), "disk 1");
}

TEST_F(Visit, DoesNotStartWithoutThePictureService) {
    LoadDriver();
    Uninstall(HandlesWith<ImageResourceProtocol>().front(), *Locate<ImageResourceProtocol>());
    EXPECT_EQ(EnterGraphicalSetup(), EFI_NOT_FOUND);
    EXPECT_FALSE(gSetupActive);
}

TEST_F(Visit, TheResetIsAFullOneWhenTheChipsetAsksForThat) {
    uint8_t written = 0;
    platform::AttachPort(
        0xCF9, [] { return 0x08; }, [&](uint8_t value) { written = value; });
    EnterSetup();
    machine.Press({kF10, kEnter});
    EXPECT_EQ(machine.RunToEnd(), State::Reset);
    EXPECT_EQ(written, 0x0E);
}

// A save that fails part of the way says so, keeps the edits for another try and leaves no store half written.
TEST_F(Visit, EachWriteOfASaveMayFail) {
    const Bytes unsaved = platform::NonVolatileVariables();
    const SharedWithStarts<size_t> writes;
    const SharedWithStarts<std::array<char, kLongestOptionName>> firstBootOption;
    ASSERT_TRUE(RunStart([&] {
        EditEveryKindOfStore();
        Open("Boot");
        ValueOf("Boot Option #1").copy(firstBootOption->data(), firstBootOption->size() - 1);
        const size_t start = platform::VariableWriteCalls();
        machine.Press({kF10, kEnter});
        EXPECT_EQ(machine.RunToEnd(), State::Reset);
        *writes = platform::VariableWriteCalls() - start;
    }));
    const auto stored = KeptValues();
    const std::string firstOption = firstBootOption->data();
    ASSERT_TRUE(RunStart([&] { ExpectTheEditsKept(firstOption); }));

    std::vector<std::function<void()>> jobs;
    for (size_t failing = 0; failing < *writes; ++failing) {
        jobs.push_back([&, failing] {
            SCOPED_TRACE("with write " + std::to_string(failing + 1) + " of " + std::to_string(*writes) + " failing");
            platform::ReplaceVariables(unsaved);
            const bool saved = RunStart([&] {
                EditEveryKindOfStore();
                const auto before = KeptValues();
                platform::FailVariableWriteAfter(failing);
                machine.Press({kF10, kEnter});
                const bool reported = machine.RunUntil([] {
                    return std::ranges::any_of(Texts(), [](const std::string& text) {
                        return text.ends_with(kSaveFailed) || text.starts_with(kPartsNotSaved);
                    });
                });
                const auto failed = platform::FailedVariableWrite();
                ASSERT_TRUE(failed);
                const auto now = KeptValues();
                if (!reported) {
                    // A write that loses no edit, such as one of a value that a form only shows.
                    EXPECT_EQ(machine.CurrentState(), State::Reset);
                    for (const std::string& name : Differences(now, stored)) {
                        EXPECT_TRUE(name.starts_with(ToAscii(*failed) + " ")) << name << " is not as saved";
                    }
                    return;
                }
                for (const auto& [name, value] : now) {
                    const auto isFrom = [&](const auto& values) {
                        return values.contains(name) && values.at(name) == value;
                    };
                    EXPECT_TRUE(isFrom(before) || isFrom(stored)) << name << " is neither as it was nor as saved";
                }
                machine.Press({kEnter, kF10, kEnter});
                EXPECT_EQ(machine.RunToEnd(), State::Reset);
            });
            if (saved) {
                EXPECT_TRUE(RunStart([&] { ExpectTheEditsKept(firstOption); }));
            }
        });
    }
    RunInTurns(jobs);
}

// A start in which one pool allocation fails still boots or shows setup, and the next start is as usual. Every pool
// allocation may fail softly: the driver's own objects live on the heap, which stops the machine when it runs out.
TEST_F(Visit, EachPoolAllocationOfTheStartMayFail) {
    const auto failAtStart = [](size_t failing) {
        platform::RegisterDriver("setup", [failing](EFI_HANDLE image, EFI_SYSTEM_TABLE* system) {
            if (failing) platform::FailPoolAllocationNumber(platform::PoolAllocationCount() + failing);
            return DriverMain(image, system);
        });
    };
    const SharedWithStarts<size_t> allocations;
    ASSERT_TRUE(RunStart([&] {
        platform::RegisterDriver("setup", [&](EFI_HANDLE image, EFI_SYSTEM_TABLE* system) {
            *allocations = platform::PoolAllocationCount();
            return DriverMain(image, system);
        });
        EnterSetup();
        *allocations = platform::PoolAllocationCount() - *allocations;
    }));

    std::vector<std::function<void()>> jobs;
    for (size_t failing = 1; failing <= *allocations; ++failing) {
        jobs.push_back([&, failing] {
            SCOPED_TRACE("with pool allocation " + std::to_string(failing) + " of " + std::to_string(*allocations) +
                         " failing");
            EXPECT_TRUE(RunStart([&] {
                failAtStart(failing);
                Boot();
                if (machine.RunUntil([] { return gPostStatus == PostStatus::Ready; })) machine.Press(kDelete);
                if (machine.RunUntil([] { return gPostStatus == PostStatus::InSetup; })) machine.RunFor(1s);
                const bool booted = BootedADisk();
                const bool explained = platform::ConsoleShows(u"Brisk Setup cannot start");
                EXPECT_TRUE((gSetupActive && gShownPage) || booted || explained) << platform::ConsoleText();
                EXPECT_FALSE(platform::ConsoleShows(u"The firmware has stopped"));
            }));
            EXPECT_TRUE(RunStart([&] {
                failAtStart(0);
                EnterSetup();
                EXPECT_NE(gShownPage, nullptr);
            }));
        });
    }
    RunInTurns(jobs);
}

// The sanitizers judge most of this: handlers free pages, dialogs nest and timers fire in every order. Each seed goes
// from visit to visit, every one a new start on the settings that the last one left, until it has sent its share.
TEST_F(Visit, SurvivesAMonkey) {
    for (const char* disk : {"disk 1", "disk 2"}) {
        platform::RegisterApplication(disk, [](EFI_HANDLE, EFI_SYSTEM_TABLE*) { return EFI_SUCCESS; });
    }
    InstallDriver();
    const size_t share = std::max<size_t>(MonkeyEvents() / kMonkeySeeds, 1);
    const auto first = static_cast<uint32_t>(testing::GTEST_FLAG(random_seed)) * kMonkeySeeds;
    std::vector<std::function<void()>> seeds;
    for (uint32_t seed = first; seed < first + kMonkeySeeds; ++seed) {
        seeds.push_back([this, seed, share] { RunMonkey(seed, share); });
    }
    EXPECT_TRUE(RunSideBySide(seeds));
}

}  // namespace
