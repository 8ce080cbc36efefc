// The dialogs that other drivers open during a visit, and the boot menu of POST.
#include "engine/boot_flow.h"
#include "engine/front_end.h"
#include "engine/hii_strings.h"
#include "engine/post_services.h"
#include "frontend/dialogs/message_box.h"
#include "frontend/dialogs/modal.h"
#include "frontend/pages/page_manager.h"
#include "gui/widgets/widget_host.h"
#include "tests/frontend/setup_fixture.h"

using namespace std::chrono_literals;
using namespace platform::keys;
using testing::ElementsAre;
using State = platform::Machine::State;

namespace {

using Dialogs = SetupTest;

constexpr uint16_t Token(Str id) { return static_cast<uint16_t>(id); }

TEST_F(Dialogs, ABoxOverABoxAnswersOnlyItself) {
    EnterSetup();
    Focus("Asset Tag");
    // 0xFF stands for "not answered yet". ShowMessage returns while its box is still open and the
    // answer arrives through the pointer on a later key press, so this local has to outlive the
    // box.
    uint8_t answer = 0xFF;
    RunInSetup([&] { gPostServices.ShowMessage(u"Outer", u"Really?", MessageBoxType::YesNo, &answer); });
    // F10 has its own action in setup, but while a box is open the key must not reach the page.
    // The texts stay those of the outer box.
    machine.Press(kF10);
    EXPECT_THAT(Texts(), ElementsAre("Outer", "Really?", "Yes", "No"));

    RunInSetup([] { ShowMessageBox(u"Inner", u"Done.", MessageBoxType::Ok); });
    EXPECT_THAT(Texts(), ElementsAre("Inner", "Done.", "Ok"));
    machine.Press(kEnter);
    EXPECT_TRUE(Shows("Outer"));
    // The Enter that closed the inner box must not count as an answer to the outer one, or this
    // would have changed from 0xFF.
    EXPECT_EQ(answer, 0xFF);

    machine.Press(kEsc);
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(FocusedText(), "Asset Tag");
}

TEST_F(Dialogs, ASelectionIsAPositionInTheCallersItems) {
    EnterSetup();
    // The first item's label and the ExitHotKey item are not listed, so the two rows shown, Yes
    // and No, come from positions 1 and 3. Down and Enter pick the second row, and the caller gets
    // 3, the index in its own array, not 1.
    MenuItem items[] = {{.label = 1},
                        {.label = Token(Str::Yes)},
                        {.label = Token(Str::Error), .kind = MenuItemKind::ExitHotKey},
                        {.label = Token(Str::No)}};
    uint16_t selected = 0;
    EFI_STATUS status = EFI_NOT_READY;
    const auto ask = [&](uint16_t count) {
        RunInSetup([&, count] {
            status = gPostServices.ShowSelectionMenu(nullptr, kNoToken, kNoToken, items, count, &selected);
        });
    };
    ask(4);
    EXPECT_THAT(Texts(), ElementsAre("Select a File System", "Yes", "No", "Ok", "Cancel"));
    machine.Press({kDown, kEnter});
    EXPECT_EQ(status, EFI_SUCCESS);
    EXPECT_EQ(selected, 3);

    // With a count of 1 only the unlisted first item is passed, so there is nothing to choose
    // from. The caller gets an error status, and its selection goes from 3 back to 0.
    ask(1);
    EXPECT_TRUE(Shows("No Valid File Available in the Selected File System"));
    EXPECT_EQ(status, EFI_UNSUPPORTED);
    EXPECT_EQ(selected, 0);
}

TEST_F(Dialogs, ProgressShowsEachStepAndLeavesTheHotKeysAlive) {
    EnterSetup();
    void* window = nullptr;
    const auto report = [&](ProgressAction action, void** handle) {
        RunInSetup(
            [=] { gPostServices.RunProgressWindow(action, u"Repair", u"Working", nullptr, 42, handle, nullptr); });
    };
    report(ProgressAction::Open, &window);
    report(ProgressAction::Update, &window);
    EXPECT_THAT(Texts(), ElementsAre("Repair", "Working", "Progress: 42%"));
    report(ProgressAction::Close, &window);
    // An update without a handle, sent after the window has closed, must not bring up anything
    // that would swallow the F1 below.
    report(ProgressAction::Update, nullptr);
    machine.Press(kF1);
    EXPECT_TRUE(Shows("General Help"));
}

TEST_F(Dialogs, TheEditBoxWritesBackOnlyOnOkAndWithinItsBound) {
    EnterSetup();
    // Five characters hold the bound of four plus the terminator. The explicit length keeps the
    // embedded zeros in the string.
    std::u16string buffer{u"ab\0\0\0", 5};
    for (const char* button : {"Cancel", "Ok"}) {
        // On the second pass this shows that Cancel wrote nothing back. Ok then stores "ab" with
        // "cdef" typed after it, cut at four characters: "abcd".
        EXPECT_EQ(std::u16string_view{buffer.c_str()}, u"ab");
        RunInSetup([&] { ShowEditBoxDialog(nullptr, 0, 0, buffer.data(), 4); });
        machine.Type(u"cdef");
        Click(button);
    }
    EXPECT_EQ(std::u16string_view{buffer.c_str()}, u"abcd");
}

TEST_F(Dialogs, BothButtonsOfTheLineLimitWarningOnlyGoBack) {
    EnterSetup();
    Open("Exit");
    Focus("Launch EFI Shell");
    // A copy taken before the warnings, so that a launch by either button would show as a
    // difference at the end.
    const std::vector<std::string> started = platform::StartedImages();
    for (const char* button : {"Ok", "Cancel"}) {
        RunInSetup(ShowLineLimitWarning);
        ASSERT_TRUE(Shows("limit the lines to 9 maximum.")) << button;
        Click(button);
        EXPECT_EQ(gShownPage, gAdvancedPage) << button;
        EXPECT_EQ(FocusedText(), "Launch EFI Shell") << button;
    }
    EXPECT_EQ(platform::StartedImages(), started);
    EXPECT_EQ(machine.CurrentState(), State::Running);
}

class PostBootMenu : public SetupTest {
protected:
    void SetUp() override {
        Boot();
        // F8 is pressed only once POST reports that it is ready, and the tests' own keys wait
        // until the menu is on the screen.
        ASSERT_TRUE(machine.RunUntil([] { return gPostStatus == PostStatus::Ready; }));
        machine.Press(kF8);
        ASSERT_TRUE(machine.RunUntil([] { return Shows("Please select boot device:"); }));
    }
};

TEST_F(PostBootMenu, BootsTheChosenEntry) {
    machine.Press({kDown, kEnter});
    EXPECT_EQ(machine.RunToEnd(), State::Halted);
    EXPECT_EQ(platform::StartedImages().back(), "disk 2");
}

TEST_F(PostBootMenu, EscapeBootsTheFirst) {
    // Down moves the highlight to the second entry, yet Escape ignores it and the first disk
    // boots.
    machine.Press({kDown, kEsc});
    EXPECT_EQ(machine.RunToEnd(), State::Halted);
    EXPECT_EQ(platform::StartedImages().back(), "disk 1");
}

TEST_F(PostBootMenu, ItsLastEntryEntersSetup) {
    machine.Press({kEnd, kEnter});
    EXPECT_TRUE(machine.RunUntil([] { return Shows("BIOS Version"); }));
}

}  // namespace
