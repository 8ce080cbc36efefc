// Setting, changing and clearing passwords.
#include "engine/boot/security/drive_security.h"
#include "engine/boot/security/passwords.h"
#include "engine/boot_flow.h"
#include "engine/values/firmware_values.h"
#include "engine/values/variables.h"
#include "frontend/dialogs/change_list.h"
#include "tests/frontend/setup_fixture.h"
#include "tests/platform/drives.h"
#include "tests/platform/images.h"
#include "tests/support/freed_memory.h"
#include "tests/support/power_cycles.h"
#include "uefi/base/protocols.h"
#include "uefi/vendor/drive_security.h"

using namespace platform::keys;
using State = platform::Machine::State;

namespace {

class PasswordPanel : public SetupTest {
protected:
    void SetUp() override {
        EnterSetup();
        Open("Main", {"Security"});
    }

    void FillIn(std::initializer_list<std::u16string_view> fields) {
        for (const std::u16string_view text : fields) {
            machine.Type(text);
            machine.Press(kEnter);
        }
        ASSERT_EQ(FocusedText(), "Ok");
        machine.Press(kEnter);
    }

    void Change(std::initializer_list<std::u16string_view> fields) {
        Activate("Set Administrator Password");
        FillIn(fields);
    }

    static bool PasswordIs(std::u16string_view text) {
        const EngineVariable stored = ReadEngineVariable().value();
        return SameBytes(stored.adminPassword, EncodePasswordCopy(text, sizeof stored.adminPassword).View());
    }
};

TEST_F(PasswordPanel, SetsChangesAndClears) {
    Change({u"abcx\b", u"ABC"});
    EXPECT_EQ(ValueOf("Administrator Password"), "Installed");
    EXPECT_TRUE(PasswordIs(u"ABC"));

    Change({u"abc", u"second", u"second"});
    EXPECT_TRUE(PasswordIs(u"SECOND"));

    Change({u"second", u"", u""});
    EXPECT_TRUE(Shows("Clear Old Password. Continue?"));
    machine.Press(kEnter);
    EXPECT_EQ(ValueOf("Administrator Password"), "Not Installed");
}

// Older firmware stored the passwords plain, in upper case; login takes that form, and so does a change.
TEST_F(PasswordPanel, APlainStoredPasswordIsTakenAndItsSuccessorStoredEncoded) {
    EngineVariable variable = ReadEngineVariable().value();
    StoreUcs2Field(variable.adminPassword, u"OLDER");
    ASSERT_EQ(WriteVariableAs({EngineVariable::kName, EngineVariable::kGuid}, kFirmwareVariable, variable),
              EFI_SUCCESS);
    RefreshCacheEntry(VariableIndex::kEngineVariable);

    Change({u"older", u"newer", u"newer"});
    EXPECT_TRUE(PasswordIs(u"NEWER"));
}

TEST_F(PasswordPanel, RefusesWhatIsWrongAndAsksAgain) {
    Change({u"abc", u"abc"});
    Change({u"", u"thief", u"thief"});
    EXPECT_TRUE(Shows("Invalid Password"));

    const struct {
        std::u16string_view current, chosen, confirmation;
        const char* complaint;
    } kCases[] = {
        {u"abd", u"thief", u"thief", "Invalid Current Password. Retry?"},
        {u"abc", u"one", u"two", "Invalid Password"},
        {u"abc", u"no", u"no", "Invalid Password"},
    };
    for (const auto& attempt : kCases) {
        machine.Press(kEnter);
        FillIn({attempt.current, attempt.chosen, attempt.confirmation});
        EXPECT_TRUE(Shows(attempt.complaint));
        EXPECT_TRUE(PasswordIs(u"ABC"));
    }
}

TEST_F(PasswordPanel, IgnoresKeysBeyondItsBoundsAndForgetsACancelledEntry) {
    Activate("Set Administrator Password");
    machine.Type(u"left over");
    machine.Press(kEsc);
    Change({u"\b\b12345678901234567890xyz", u"12345678901234567890"});
    EXPECT_TRUE(PasswordIs(u"12345678901234567890"));
}

TEST_F(PasswordPanel, ADrivesPasswordGoesToTheDriveAndNotIntoTheVariable) {
    machine.Press({kEnd, kEnter});
    Activate("Drive User Password");
    FillIn({u"disk", u"disk"});
    EXPECT_EQ(ValueOf("Password Set"), "Yes");
    EXPECT_EQ(ReadVariableNumber(VariableIndex::kDriveSecurity, offsetof(DriveSecurityState, userPassword), 8), 0);

    Activate("Drive User Password");
    FillIn({u"wrong", u"other", u"other"});
    EXPECT_TRUE(Shows("Invalid Current Password. Retry?"));
    machine.Press(kEnter);
    FillIn({u"disk", u"", u""});
    EXPECT_EQ(ValueOf("Password Set"), "No");
}

TEST_F(PasswordPanel, ADriveThatRefusesThePasswordIsReportedAndNothingIsStored) {
    machine.Press({kEnd, kEnter});
    FreezeSecurityDrives();  // Behind the page's back, which still offers the password.
    Activate("Drive User Password");
    FillIn({u"disk", u"disk"});
    EXPECT_TRUE(Shows("Invalid Password"));
    machine.Press(kEsc);
    EXPECT_EQ(ValueOf("Password Set"), "No");
    EXPECT_EQ(ValueOf("Frozen"), "Yes");
    EXPECT_EQ(ReadVariableNumber(VariableIndex::kDriveSecurity, offsetof(DriveSecurityState, userPassword), 8), 0);
}

TEST_F(PasswordPanel, APasswordThatTheDriveRefusesIsInvalidAndStoredNowhere) {
    static EFI_STATUS refusal = EFI_SUCCESS;
    std::vector<DriveSecurityProtocol*> drives;
    for (EFI_HANDLE handle : HandlesWith<DriveSecurityProtocol>())
        drives.push_back(ProtocolOn<DriveSecurityProtocol>(handle));
    ASSERT_FALSE(drives.empty());
    const auto setPassword = drives.front()->SetPassword;
    for (DriveSecurityProtocol* drive : drives) {
        drive->SetPassword = [](DriveSecurityProtocol*, DrivePasswordKind, const char*, uint16_t) { return refusal; };
    }
    machine.Press({kEnd, kEnter});
    // A drive that does not know the command must not make the password go into the variable instead.
    for (const EFI_STATUS status : {EFI_DEVICE_ERROR, EFI_UNSUPPORTED}) {
        refusal = status;
        Activate("Drive User Password");
        FillIn({u"disk", u"disk"});
        EXPECT_TRUE(Shows("Invalid Password")) << status;
        machine.Press(kEsc);
        EXPECT_EQ(ValueOf("Password Set"), "No");
        EXPECT_EQ(ReadVariableNumber(VariableIndex::kDriveSecurity, offsetof(DriveSecurityState, userPassword), 8), 0);
    }

    for (DriveSecurityProtocol* drive : drives) drive->SetPassword = setPassword;
    Activate("Drive User Password");
    FillIn({u"disk", u"disk"});
    EXPECT_EQ(ValueOf("Password Set"), "Yes");
}

// Passwords set in one start and asked for in the next.
class PasswordsOverAStart : public SetupTest {
protected:
    // From a page of setup: sets the passwords that the questions ask for where none is set yet, and saves.
    void SetAndSave(std::initializer_list<std::pair<const char*, std::u16string_view>> passwords) {
        Open("Main", {"Security"});
        for (const auto& [question, password] : passwords) {
            Activate(question);
            for (int field = 0; field < 2; ++field) {
                machine.Type(password);
                machine.Press(kEnter);
            }
            machine.Press(kEnter);
        }
        EXPECT_EQ(ValueOf("User Password"), "Installed");
        machine.Press({kF10, kEnter});
        EXPECT_EQ(machine.RunToEnd(), State::Reset);
    }
};

// The prompt at the start takes every printable key, the space among them, so the panel must store the same text.
TEST_F(PasswordsOverAStart, APasswordWithSpacesSetInThePanelOpensThePromptOnlyWithThem) {
    constexpr std::u16string_view kPassword = u" open  sesame ";
    ASSERT_TRUE(RunStart([&] {
        EnterSetup();
        SetAndSave({{"Set User Password", kPassword}});
    }));
    ASSERT_TRUE(RunStart([&] {
        Boot();
        for (const std::u16string_view wrong : {u"opensesame", u"open  sesame"}) {
            ASSERT_TRUE(machine.RunUntilShown(u"Enter Password"));
            machine.Type(wrong);
            machine.Press(kEnter);
            EXPECT_TRUE(machine.RunUntilShown(u"Invalid Password")) << ToAscii(wrong);
            machine.Press(kEnter);
        }
        machine.Type(kPassword);
        machine.Press(kEnter);
        EXPECT_EQ(machine.RunToEnd(), State::Halted);
        EXPECT_EQ(platform::StartedImages().back(), "disk 1");
    }));
}

// The operating system can read the memory that boot services have freed, and the caches that stay while it starts.
// From the panel that sets both passwords to the prompt of the next start and the launch after it, no freed buffer
// holds either password, plain or encoded, and no cache keeps them for the loader.
TEST_F(PasswordsOverAStart, NoFreedBufferOrCacheKeepsAPasswordForTheLoader) {
    const std::u16string_view user = u"zqxjuser", admin = u"zqxjadmin";
    const SecretBytes encodedUser = EncodePasswordCopy(user, sizeof EngineVariable::userPassword);
    const SecretBytes encodedAdmin = EncodePasswordCopy(admin, sizeof EngineVariable::adminPassword);
    constexpr size_t kWatchedBytes = 8;
    const auto watch = [&] {
        WatchFreedMemoryFor(encodedUser.View().first(kWatchedBytes));
        WatchFreedMemoryFor(encodedAdmin.View().first(kWatchedBytes));
    };
    const auto expectNoCacheHolds = [](const char* when) {
        // An emptied entry may still hold its buffer.
        for (const ValueCache* cache : {&gVariableCache, &gStdDefaultsCache, &gMfgDefaultsCache}) {
            EXPECT_TRUE(cache->size() <= VariableIndex::kEngineVariable ||
                        (*cache)[VariableIndex::kEngineVariable].capacity() == 0)
                << when;
        }
    };

    ASSERT_TRUE(RunStart([&] {
        watch();
        EnterSetup();
        SetAndSave({{"Set Administrator Password", admin}, {"Set User Password", user}});
        EXPECT_EQ(FreedBlocksWithMarker(), 0) << "in the visit";
    }));
    ASSERT_TRUE(RunStart([&] {
        watch();
        Boot();
        ASSERT_TRUE(machine.RunUntilShown(u"Enter Password"));
        machine.Type(admin);
        machine.Press(kEnter);
        EXPECT_EQ(machine.RunToEnd(), State::Halted);
        EXPECT_EQ(platform::StartedImages().back(), "disk 1");
        EXPECT_EQ(FreedBlocksWithMarker(), 0) << "at the prompt and the launch";
        expectNoCacheHolds("at the launch");
    }));

    // Setup boots an entry itself while the visit has an unsaved password and an unsaved quiet-boot mode, which
    // shares the variable. The visit goes on when the loader returns.
    const std::u16string_view newer = u"zqxjnewer";
    const SecretBytes encodedNewer = EncodePasswordCopy(newer, sizeof EngineVariable::userPassword);
    ASSERT_TRUE(RunStart([&] {
        watch();
        WatchFreedMemoryFor(encodedNewer.View().first(kWatchedBytes));
        bool loaderRan = false;
        platform::RegisterApplication("returning loader", [&](EFI_HANDLE, EFI_SYSTEM_TABLE*) {
            loaderRan = true;
            EXPECT_EQ(FreedBlocksWithMarker(), 0) << "as setup boots";
            expectNoCacheHolds("as setup boots");
            EXPECT_TRUE(SessionStartValue(VariableIndex::kEngineVariable).empty());
            return EFI_NOT_FOUND;
        });
        platform::AddSataDisk(2, "Test disk 3")
            .files.AddFile(u"EFI\\BOOT\\BOOTX64.EFI", platform::HostImage("returning loader"));
        Boot();
        ASSERT_TRUE(machine.RunUntilShown(u"Enter Password"));
        machine.Type(admin);
        machine.Press(kEnter);
        ASSERT_TRUE(machine.RunUntil([] { return gPostStatus == PostStatus::Ready; }));
        machine.Press(kDelete);
        ASSERT_TRUE(machine.RunUntil([] { return gPostStatus == PostStatus::InSetup; }));

        Open("Main", {"Security"});
        Activate("Set User Password");
        for (const std::u16string_view field : {user, newer, newer}) {
            machine.Type(field);
            machine.Press(kEnter);
        }
        machine.Press(kEnter);
        Open("Boot", {"Boot Configuration"});
        Choose("Boot Logo Display", "Native Resolution");
        machine.Press({kF7, kF8});              // The boot menu of the dashboard.
        machine.Press({kDown, kDown, kEnter});  // The third entry.
        EXPECT_TRUE(loaderRan);
        EXPECT_EQ(FreedBlocksWithMarker(), 0) << "after the loader";

        machine.Press(kF7);  // Back to the page that was left.
        EXPECT_EQ(ValueOf("Boot Logo Display"), "Native Resolution");
        machine.Press({kF10, kEnter});
        EXPECT_EQ(machine.RunToEnd(), State::Reset);
        const auto stored = ReadFirmwareValueAs<EngineVariable>({EngineVariable::kName, EngineVariable::kGuid});
        ASSERT_TRUE(stored);
        EXPECT_TRUE(SameBytes(stored->userPassword, encodedUser.View())) << "the unsaved password went with the launch";
        EXPECT_EQ(stored->quietBootMode, QuietBootMode::NativeResolution);
    }));
}

}  // namespace
