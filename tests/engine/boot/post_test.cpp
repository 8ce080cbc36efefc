#include "board/form_ids.h"
#include "board/platform/console.h"
#include "engine/boot/options/launch.h"
#include "engine/boot/platform/post_hooks.h"
#include "engine/boot/post/boot_flow_action.h"
#include "engine/boot/post/hot_keys.h"
#include "engine/boot/post/post_screen.h"
#include "engine/boot_flow.h"
#include "engine/forms/records.h"
#include "engine/post_services.h"
#include "resources/string_ids.h"
#include "tests/engine/boot/boot_fixture.h"
#include "uefi/vendor/boot_services.h"
#include "uefi/vendor/boot_state.h"
#include "uefi/vendor/platform_state.h"

using namespace std::chrono_literals;
using namespace platform;
using testing::ElementsAre;

namespace {

constexpr VariableId kBootFlow{kBootFlowName, kBootFlowGuid};
constexpr uint32_t kControl = EFI_LEFT_CONTROL_PRESSED | EFI_RIGHT_CONTROL_PRESSED;

bool IsBlack(const Picture& picture) {
    return std::ranges::all_of(picture.pixels, [](uint32_t pixel) { return (pixel & 0xFFFFFF) == 0; });
}

struct Post : BootTest {
    // The request that the keys leave at the next poll.
    std::pair<bool, BootFlowRequest> RequestAfter(std::initializer_list<Key> keys) {
        gEnterSetupRequest = false;
        gBootFlowRequest = BootFlowRequest::Normal;
        TypeAhead(keys);
        machine.RunFor(600ms);
        return {+gEnterSetupRequest, BootFlowRequest{gBootFlowRequest}};
    }
};

TEST_F(Post, NothingIsDrawnUntilTheLastConsoleArrivesAndThenOnlyOnce) {
    int announcements = 0;
    const Event ready = Event::InGroup(
        kConsoleReadyEventGroup, [](EFI_EVENT, void* count) { ++*static_cast<int*>(count); }, &announcements);
    const EFI_HANDLE keyboard = gST->ConsoleInHandle;
    LoadDriver();
    EXPECT_TRUE(IsBlack(Screen()));

    board::InstallConsoleControl();
    board::InstallConsoleControl();
    EXPECT_EQ(gPostStatus, PostStatus::QuietBootLogo);
    EXPECT_FALSE(IsBlack(Screen()));
    EXPECT_EQ(announcements, 1);
    EXPECT_EQ(gST->ConsoleInHandle, keyboard);
}

TEST_F(Post, TabLeavesTheLogoForTheMessagesBelowASmallOne) {
    ShowPost();
    gPostServices.PrintPostText(u"Memory checked");
    EXPECT_FALSE(ConsoleShows(u"Memory checked"));

    RequestAfter({keys::kTab});
    EXPECT_EQ(gPostStatus, PostStatus::PostScreen);
    EXPECT_EQ(FindOnConsole(u"Memory checked"), (Cell{0, 3}));
    EXPECT_FALSE(IsBlack(Screen().Part(0, 0, 800, 62)));
    EXPECT_TRUE(IsBlack(Screen().Part(0, 63, 800, 500)));
}

TEST_F(Post, WithoutDisplayOrConsoleControlTheBootFlowShowsTheTextScreen) {
    RemoveDisplay();
    RemoveWideConsoleMode();
    LoadDriver();
    ShowPostScreen();
    EXPECT_EQ(gPostStatus, PostStatus::PostScreen);
    EXPECT_EQ(gPostServices.MovePostCursor(79, 24), EFI_SUCCESS);
    EXPECT_EQ(gPostServices.MovePostCursor(80, 0), EFI_UNSUPPORTED);
}

TEST_F(Post, KeysLeaveTheirRequests) {
    constexpr std::pair kSetup{true, BootFlowRequest::Normal}, kMenu{false, BootFlowRequest::BootNowMenu},
        kNothing{false, BootFlowRequest::Normal};
    board::form::Passwords::kQuietBoot.Store(0);
    ShowPost();
    EXPECT_EQ(RequestAfter({keys::kDelete}), kSetup);
    EXPECT_EQ(RequestAfter({keys::kF2}), kSetup);
    EXPECT_EQ(RequestAfter({u'.'}), kSetup);
    EXPECT_EQ(RequestAfter({keys::kDelete.With(EFI_LEFT_SHIFT_PRESSED)}), kNothing);
    EXPECT_EQ(RequestAfter({u'x', keys::kDelete}), kNothing);
    EXPECT_EQ(RequestAfter({keys::kF8, keys::kDelete}), kMenu);
    EXPECT_EQ(RequestAfter({keys::kF8}), kMenu);
    EXPECT_EQ(ConsoleText(), "\n\n\nEntering Boot Menu...\n");

    uint8_t setup = 0;
    uint32_t flow = 0;
    EXPECT_EQ(Locate<BootStateProtocol>()->QueryPostRequest(&setup, &flow), EFI_SUCCESS);
    EXPECT_EQ(flow, 6u);
    Locate<BootStateProtocol>()->StopPostHotKeyTimer();
    EXPECT_EQ(RequestAfter({keys::kDelete}), kNothing);
}

TEST_F(Post, AHotKeyBootsItsOwnOptionWhileThatIsUnchanged) {
    LoadOptions({{1, kActive, u"One", AddLoader("one")}, {2, kActive, u"Two", AddLoader("two")}, {3}}, {1, 2, 3});
    WriteVariable(u"Key0000", kStoredVariable, KeyOptionValue(1, u'a'));
    WriteVariable(u"Key0001", kStoredVariable, KeyOptionValue(2, u'b', 0b010));
    WriteVariable(u"Key0002", kStoredVariable, KeyOptionValue(3, u'c'));
    WriteVariable(u"Boot0003", kStoredVariable, LoadOptionValue({3, kActive, u"Changed"}));
    Bytes cut = KeyOptionValue(1, u'd');
    cut.pop_back();
    WriteVariable(u"Key0003", kStoredVariable, cut);
    board::InstallConsoleControl();
    EXPECT_EQ(ReadVariableAs<uint32_t>(u"BootOptionSupport").value_or(0) & 1, 1u);

    for (const Key key : {Key{u'b'}.With(EFI_RIGHT_CONTROL_PRESSED), Key{u'a'}, Key{u'b'}, Key{u'c'}, Key{u'd'},
                          Key{u'b'}.With(EFI_LEFT_CONTROL_PRESSED | EFI_LEFT_ALT_PRESSED)}) {
        WriteVariableAs(kBootFlow, kBootTimeVariable, RequestAfter({key}).second);
        RunBootFlowAction();
    }
    EXPECT_THAT(Started(), ElementsAre("two", "one"));
}

TEST(ShiftState, APairTakesEitherKeyAndEverythingElseMustBeEqual) {
    EXPECT_TRUE(MatchShiftState(EFI_SHIFT_STATE_VALID, 0));
    EXPECT_TRUE(MatchShiftState(EFI_LEFT_CONTROL_PRESSED, kControl | EFI_SHIFT_STATE_VALID));
    EXPECT_TRUE(MatchShiftState(kControl, kControl));
    EXPECT_FALSE(MatchShiftState(0, kControl));
    EXPECT_FALSE(MatchShiftState(EFI_RIGHT_CONTROL_PRESSED, EFI_LEFT_CONTROL_PRESSED));
    EXPECT_FALSE(MatchShiftState(kControl | EFI_MENU_KEY_PRESSED, kControl));
}

TEST_F(Post, EachBootFlowRequestHasItsAction) {
    struct Case {
        uint32_t request, forced;
        EFI_STATUS action, fallback;
        bool setup;
    };
    const Case cases[] = {
        {0, 0, EFI_SUCCESS, EFI_UNSUPPORTED, false},     {3, 0, EFI_SUCCESS, EFI_SUCCESS, false},
        {4, 0, EFI_SUCCESS, EFI_NOT_STARTED, true},      {0xA001, 0, EFI_SUCCESS, EFI_NOT_STARTED, true},
        {1, 0, EFI_UNSUPPORTED, EFI_NOT_STARTED, false}, {6, 0, EFI_SUCCESS, EFI_UNSUPPORTED, true},
        {6, 5, EFI_NOT_STARTED, EFI_NOT_STARTED, false}, {0x0A, 0, EFI_NOT_FOUND, EFI_UNSUPPORTED, false},
    };
    LoadDriver();
    for (const auto& [request, forced, action, fallback, setup] : cases) {
        SCOPED_TRACE(request);
        gEnterSetupRequest = false;
        WriteVariableAs(kBootFlow, kBootTimeVariable, request);
        WriteVariableAs({u"TPMBootFlow", "B6460A49-0AC1-484F-AE58-F16EB239DB3D"_guid}, kBootTimeVariable, forced);
        EXPECT_EQ(RunBootFlowAction(), action);
        EXPECT_EQ(+gEnterSetupRequest, setup);
        EXPECT_EQ(RunBootFlowFallback(), fallback);
    }
    EXPECT_EQ(gPageList[gSetupStartPage].formId, 0x2714);
}

TEST_F(Post, TheMessageOfAnActionLivesUntilItsOwnTimeIsUp) {
    ShowPost();
    const auto show = [](Str message, uint16_t seconds) {
        RunBootFlowAction({.request = {}, .messageToken = static_cast<uint16_t>(message), .messageSeconds = seconds});
    };
    // Only in setup does a box take its picture along when it goes.
    gPostStatus = PostStatus::InSetup;
    show(Str::EnterSetup, 2);
    machine.RunFor(1s);
    EXPECT_TRUE(ConsoleShows(u"Enter Setup"));
    machine.RunFor(2s);
    EXPECT_FALSE(ConsoleShows(u"Enter Setup"));

    show(Str::EnterSetup, 2);
    show(Str::EnterPassword, 0);
    machine.RunFor(5s);
    EXPECT_TRUE(ConsoleShows(u"Enter Password") && !ConsoleShows(u"Enter Setup")) << ConsoleText();
}

TEST_F(Post, TheFirstCheckThatClaimsAKeyDecidesWhatItsRequestRuns) {
    const KeyCheck checks[] = {
        [](char16_t, uint16_t scanCode, uint32_t) {
            return scanCode == SCAN_F9 ? +[] { return EFI_TIMEOUT; } : nullptr;
        },
        [](char16_t, uint16_t, uint32_t shift) { return shift != 0 ? +[] { return EFI_ABORTED; } : nullptr; },
    };
    LoadDriver();
    WriteVariableAs(kBootFlow, kBootTimeVariable, BootFlowRequest::RegisteredKey);
    const auto outcome = [&](const KeyRecord& key) {
        return MatchRegisteredHotKey(key, checks) ? RunBootFlowAction() : EFI_NOT_FOUND;
    };
    EXPECT_EQ(outcome({.scanCode = SCAN_F9, .shiftState = kControl}), EFI_TIMEOUT);
    EXPECT_EQ(outcome({.scanCode = SCAN_F7, .shiftState = kControl}), EFI_ABORTED);
    EXPECT_EQ(outcome({.scanCode = SCAN_F7}), EFI_NOT_FOUND);
}

TEST_F(Post, TheSecondaryTimerStopsBeforeALoaderStarts) {
    static int ticks = 0;
    const DevicePath loader = AddLoader("slow", EFI_SUCCESS, [](EFI_HANDLE) {
        ticks = 0;
        StallMilliseconds(100);
    });
    LoadOptions({{1, kActive, u"Slow", loader}}, {1});
    gSecondaryPostTimer = Event::Timer([](EFI_EVENT, void*) { ++ticks; });
    gSecondaryPostTimer.StartPeriodic(10);
    StallMilliseconds(100);
    EXPECT_GT(ticks, 0);
    EXPECT_EQ(BootOptionByNumber(1), EFI_SUCCESS);
    EXPECT_EQ(ticks, 0);
}

TEST_F(Post, TheDefaultPathTriesEveryVolumeAndThenTheShell) {
    for (const char* name : {"disk 1", "disk 2"})
        RegisterApplication(name, [](EFI_HANDLE, EFI_SYSTEM_TABLE*) { return EFI_LOAD_ERROR; });
    LoadDriver();
    Watch(kShellFallbackSignalGuid, "shell");
    WriteVariableAs(kBootFlow, kBootTimeVariable, BootFlowRequest::FastBoot);
    EXPECT_EQ(RunBootFlowFallback(), EFI_UNSUPPORTED);
    EXPECT_THAT(Started(), ElementsAre("disk 1", "disk 2", "shell"));
    EXPECT_THAT(events, ElementsAre("shell"));
    EXPECT_FALSE(Reported(0x03051003));
}

TEST_F(Post, OnlyTheFirmwareUiBitOfOsIndicationsIsTaken) {
    WriteVariableAs(u"OsIndications", kStoredVariable, uint64_t{5});
    LoadDriver();
    EXPECT_EQ(ReadStoredBootFlow(), BootFlowRequest::FirmwareUi);
    EXPECT_EQ(ReadVariableAs<uint64_t>(u"OsIndications"), 4u);
    EXPECT_EQ(ReadVariableAs<uint64_t>(u"OsIndicationsSupported"), 1u);

    DeleteVariable(kBootFlow);
    ApplyOsIndications();
    EXPECT_EQ(ReadStoredBootFlow(), BootFlowRequest::Normal);
}

TEST_F(Post, APendingResetHappensOnceTheLogoIsUp) {
    static ResetRequestProtocol request{1, EfiResetWarm};
    InstallOnNewHandle(request);
    ShowPost();
    EXPECT_EQ(machine.ResetType(), EfiResetWarm);
    EXPECT_EQ(request.pending, 0);
}

}  // namespace
