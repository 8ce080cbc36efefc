// Setting, changing and clearing passwords.
#include "engine/boot/security/drive_security.h"
#include "engine/boot/security/passwords.h"
#include "engine/values/variables.h"
#include "tests/frontend/setup_fixture.h"
#include "uefi/base/protocols.h"
#include "uefi/vendor/drive_security.h"

using namespace platform::keys;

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

}  // namespace
