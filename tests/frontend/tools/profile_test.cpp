/*
 * Works the profile dialog by keys on a simulated USB drive, and checks the messages, the settings
 * and what is left in usb.files. OpenDialog gets there through the Tool tab, SaveAs types a name
 * and commits it, and Dismiss closes the message box that follows. A message stays in front until
 * it is closed, so a test calls Dismiss before it sends more keys to the dialog.
 */
#include "frontend/pages/page_manager.h"
#include "tests/frontend/setup_fixture.h"
#include "uefi/base/protocols.h"
#include "uefi/base/text.h"
#include "uefi/vendor/setup_service.h"

using namespace platform::keys;
using testing::Contains;
using testing::HasSubstr;

namespace {

constexpr char kReadFailed[] = "O.C. Profile failed to read the profile.";
constexpr char kSaveFailed[] = "O.C. Profile failed to save the profile.";
constexpr platform::Key kCtrlF2 = kF2.With(EFI_RIGHT_CONTROL_PRESSED);
const auto& kDelay = board::form::PostTimeout::kSeconds;

class ProfileTest : public SetupTest {
protected:
    void OpenDialog() {
        EnterSetup();
        Open("Tool", {"Overclocking Profiles"});
    }

    // The dialog completes the name itself: "abc" becomes abc.CMO with F2, and abc_setting.txt
    // with right Ctrl and F2.
    void SaveAs(std::u16string_view name, platform::Key key = kF2) {
        machine.Press(key);
        machine.Type(name);
        machine.Press(kEnter);
    }

    // Expects a message box, and closes it.
    void Dismiss(const std::string& text) {
        EXPECT_THAT(Texts(), Contains(HasSubstr(text)));
        machine.Press(kEnter);
        ASSERT_EQ(gShownPage->model.code, ModelCode::ProfilePage);
    }
};

TEST_F(ProfileTest, ALoadedProfileRestoresTheSettingsOnTheirPages) {
    // Leftover bytes at the end would make the new profile too long, and a longer one is refused
    // on loading.
    usb.files.AddFile(u"mine\\abc.CMO", Bytes(5000, 0xAA));  // Longer than what replaces it.
    OpenDialog();
    // Goes into the folder "mine", so the save replaces the file there.
    machine.Press({kTab, kEnter});
    SaveAs(u"abc");
    Dismiss(":\\mine\\abc.CMO");
    // The first Esc closes the screenshot popup, the second asks whether to leave, and the third
    // answers no.
    machine.Press({kF12, kEsc, kEsc, kEsc});  // Neither the screenshot nor "No" ends the dialog.
    EXPECT_EQ(gShownPage->model.code, ModelCode::ProfilePage);
    machine.Press({kEsc, kEnter});

    Open("Boot", {"Boot Configuration"});
    // Differs from the 3 that was saved, so that the load has something to restore.
    Enter("POST Delay", u"17");
    Open("Tool", {"Overclocking Profiles"});
    // Back into the folder, down to the file, then one Enter to pick it and one to confirm.
    machine.Press({kTab, kEnter, kDown, kEnter, kEnter});
    Dismiss("BIOS settings loaded successfully!");
    Click("Exit");
    machine.Press(kEnter);
    EXPECT_EQ(FocusedText(), "Overclocking Profiles");
    Open("Boot");  // It opens where it was left.
    EXPECT_EQ(ValueOf("POST Delay"), "3");
    EXPECT_EQ(usb.files.openFiles, 0);
}

TEST_F(ProfileTest, ALoadedProfileKeepsItsTuningMode) {
    OpenDialog();
    SaveAs(u"abc");
    Dismiss("abc.CMO");
    machine.Press({kEsc, kEnter, kF7});
    Click("Normal");
    machine.Press(kF7);

    Activate("Overclocking Profiles");
    machine.Press({kTab, kEnter, kEnter});
    Dismiss("BIOS settings loaded successfully!");
    machine.Press({kEsc, kEnter, kF7});
    EXPECT_TRUE(Shows("Normal"));
}

TEST_F(ProfileTest, TheSettingsListIsReadableText) {
    OpenDialog();
    SaveAs(u"abc", kCtrlF2);
    Dismiss("abc_setting.txt");
    const std::u16string text = Ucs2Field(usb.files.Contents(u"abc_setting.txt").value());
    // A byte order mark comes first. The time is checked up to the minute, as the seconds depend
    // on how long the test ran.
    EXPECT_TRUE(text.starts_with(u"\uFEFF[2024/03/15 10:30:"));
    EXPECT_THAT(ToAscii(text), HasSubstr("]\r\nPOST Delay [3]\r\nNumLock at Start-up [Enabled]\r\n"));
    EXPECT_THAT(ToAscii(text), testing::Not(HasSubstr("Password")));
}

TEST_F(ProfileTest, ADamagedProfileChangesNothing) {
    OpenDialog();
    SaveAs(u"a");
    Dismiss("a.CMO");
    const Bytes good = usb.files.Contents(u"a.CMO").value();
    Bytes flipped = good;
    // Keeps the size and changes a single bit, so the size alone cannot give the damage away.
    flipped[good.size() - 8] ^= 1;
    Bytes longer = good;
    longer.push_back(0);
    // An edit that differs from the saved value, so even a partly applied profile would show.
    kDelay.Edit(17);
    for (const Bytes& profile : {flipped, longer, Bytes(good.begin(), good.end() - 5), Bytes(3), Bytes{}}) {
        usb.files.AddFile(u"a.CMO", profile);
        // The focus is still on the file, so one Enter picks it and the next confirms.
        machine.Press({kEnter, kEnter});
        Dismiss(profile.empty() ? kReadFailed : "failed to load the profile");
        EXPECT_EQ(kDelay.Edited(), 17);
    }
}

TEST_F(ProfileTest, FailedSavesAreToldAndLeaveNoFile) {
    usb.files.AddFolder(u"sub");
    OpenDialog();
    // A name with a folder in it is refused, even though that folder exists.
    SaveAs(u"sub\\x");
    Dismiss(kSaveFailed);
    // Leaves 100 bytes free, too few for the profile or the settings list, so the save fails for
    // lack of space.
    usb.files.capacity = usb.files.UsedSpace() + 100;
    for (const platform::Key key : {kF2, kCtrlF2}) {
        SaveAs(u"x", key);
        Dismiss(kSaveFailed);
    }
    usb.files.writeProtected = true;
    SaveAs(u"x");
    Dismiss("NTFS format");
    // The one entry left is the folder "sub" itself, and it is empty.
    EXPECT_EQ(usb.files.List().size() + usb.files.List(u"sub").size(), 1u);
    EXPECT_EQ(usb.files.openFiles, 0);
}

// The other driver may fail to make the profile, or give nothing back.
TEST_F(ProfileTest, AProfileThatCannotBeMadeIsToldAndLeavesNoFile) {
    // An error with nothing set, an error with a usable buffer, and success with a null buffer:
    // neither the status nor the buffer is enough by itself.
    const ProfileSerializer failing[] = {
        [](ProfileMode, uint64_t*, void**) { return EFI_NOT_READY; },
        [](ProfileMode, uint64_t* size, void** buffer) {
            // Static, because the buffer is used after the function has returned.
            static uint8_t made[16];
            *size = sizeof(made);
            *buffer = made;
            return EFI_DEVICE_ERROR;
        },
        [](ProfileMode, uint64_t* size, void** buffer) {
            *size = 16;
            *buffer = nullptr;
            return EFI_SUCCESS;
        },
    };
    EnterSetup();
    for (const ProfileSerializer serializer : failing) {
        // Opens the dialog through the protocol with the failing function in place of the board's
        // own.
        RunInSetup([serializer] { Locate<SetupServiceProtocol>()->LaunchOcProfileBrowser(serializer); });
        ASSERT_EQ(gShownPage->model.code, ModelCode::ProfilePage);
        SaveAs(u"x");
        Dismiss(kSaveFailed);
        EXPECT_TRUE(usb.files.List().empty());
        // Leaves the dialog, so that the next round opens it with another function.
        machine.Press({kEsc, kEnter});
    }
    EXPECT_EQ(usb.files.openFiles, 0);
}

TEST_F(ProfileTest, ATooLongPathAndAPulledDriveLeaveTheDialogUsable) {
    const std::u16string folder(200, u'n');
    // The first folder still opens, but the nested one makes a path of 200 + 1 + 200 = 401
    // characters, which is refused.
    usb.files.AddFolder(folder + u"\\" + folder);
    OpenDialog();
    machine.Press({kTab, kEnter, kDown, kEnter});
    Dismiss(kReadFailed);
    usb.Pull();
    machine.Press(kEnter);
    Dismiss(kReadFailed);
    // Esc and Enter leave the dialog, and the last Enter opens its link again, now without a
    // drive.
    machine.Press({kEsc, kEnter, kEnter});
    EXPECT_TRUE(Shows("Unable to launch O.C. Profile"));
}

}  // namespace
