/*
 * Checks the password prompts at start and for setup, the access level they grant, the drive
 * locks, and the wiping of passwords from memory. A prompt waits for keys, so it runs on the
 * simulated machine, which the tests let run, feed with key presses and then run to its end.
 * Stored passwords must be written before ShowPost or Boot, and the cache reloaded if the driver
 * is already loaded. Results are read from gAccessLevel, the SystemAccess variable, the console
 * text and the events recorded by Watch. Cases about memory use one marker text as password and
 * count freed blocks that still contain it.
 */
#include "engine/boot/security/passwords.h"

#include "board/boot/drive_locks.h"
#include "driver/main.h"
#include "engine/boot/security/drive_security.h"
#include "engine/boot/security/security_drives.h"
#include "engine/forms/records.h"
#include "engine/hii_strings.h"
#include "engine/signals.h"
#include "engine/values/changes.h"
#include "engine/values/variables.h"
#include "tests/engine/boot/boot_fixture.h"
#include "tests/support/freed_memory.h"
#include "tests/support/power_cycles.h"
#include "uefi/base/format.h"
#include "uefi/base/protocols.h"
#include "uefi/vendor/platform_state.h"
#include "uefi/vendor/setup_extension.h"

using namespace std::chrono_literals;
using namespace platform;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

constexpr VariableId kEngineVariable{EngineVariable::kName, EngineVariable::kGuid};
// One byte that tells the forms who logged in: 1 for a user, 0 for an administrator.
constexpr VariableId kSystemAccess{u"SystemAccess", "E770BB69-BCB4-4D04-9E97-23FF9456FEAC"_guid};

struct Passwords : BootTest {
    // Changes the two password fields in the stored variable and keeps the rest of it, so the
    // variable must exist already. The values are written in the encoded form that the driver uses
    // now.
    static void StorePasswords(std::u16string_view user, std::u16string_view admin) {
        auto variable = ReadVariableAs<EngineVariable>(kEngineVariable).value();
        CopyBytes(variable.userPassword, EncodePasswordCopy(user, sizeof variable.userPassword).View());
        CopyBytes(variable.adminPassword, EncodePasswordCopy(admin, sizeof variable.adminPassword).View());
        Store(variable);
    }

    static void Store(const EngineVariable& variable) {
        uint32_t attributes = 0;
        // An existing UEFI variable can be rewritten only with the attributes it has, so they are
        // read first.
        ReadVariable(kEngineVariable, &attributes);
        WriteVariableAs(kEngineVariable, attributes, variable);
    }

    void Enter(std::u16string_view text) {
        machine.Type(text);
        machine.Press(keys::kEnter);
    }
};

// Older firmware stored the passwords plain, in upper case; such a value may be read from storage, not the cache.
enum class Kept { EncodedAndCached, PlainInStorageOnly };

TEST_F(Passwords, EachPasswordGivesItsLevel) {
    // Case is ignored, and a user password alone grants full access, as does a text that matches
    // both. Empty input does not match a password that is not set. The prompt takes 20 characters,
    // so the 21st typed one is dropped and the text still matches; the backspace case removes its
    // stray x. The last row contains the marker that is searched for in freed memory.
    const std::tuple<const char16_t*, const char16_t*, const char16_t*, AccessLevel, Kept> cases[] = {
        {u"user", u"admin", u"USER", AccessLevel::User, Kept::EncodedAndCached},
        {u"user", u"admin", u"admin", AccessLevel::Administrator, Kept::EncodedAndCached},
        {u"user", u"", u"user", AccessLevel::Administrator, Kept::EncodedAndCached},
        {u"same", u"same", u"same", AccessLevel::Administrator, Kept::EncodedAndCached},
        {u"user", u"", u"", AccessLevel::None, Kept::EncodedAndCached},
        {u"", u"admin", u"", AccessLevel::None, Kept::EncodedAndCached},
        {u"12345678901234567890", u"admin", u"123456789012345678901", AccessLevel::User, Kept::EncodedAndCached},
        {u"user", u"admin", u"usx\ber", AccessLevel::User, Kept::EncodedAndCached},
        {u"zqxj", u"ADMIN", u"zqxj", AccessLevel::User, Kept::PlainInStorageOnly},
    };
    LoadDriver();
    WatchFreedMemory();
    for (const auto& [user, admin, typed, level, kept] : cases) {
        SCOPED_TRACE(ToUtf8(typed));
        if (kept == Kept::EncodedAndCached) {
            StorePasswords(user, admin);
            // The store was changed directly, so the cache has to be loaded again to hold the new
            // passwords.
            LoadVariableCache();
        } else {
            EngineVariable variable{};
            StoreUcs2Field(variable.userPassword, ToUpper(user));
            StoreUcs2Field(variable.adminPassword, ToUpper(admin));
            Store(variable);
            // With an empty cache, the prompt has to fall back to the variable in storage.
            gVariableCache.clear();
        }
        size_t tries = 1;
        AccessLevel granted{};
        // The prompt blocks until it gets an answer, so it runs on the simulated machine while the
        // test types.
        machine.Start([&] { granted = PromptPassword(tries); });
        machine.RunFor(100ms);
        Enter(typed);
        ASSERT_EQ(machine.RunToEnd(), Machine::State::Returned);
        EXPECT_EQ(granted, level);
        // A wrong entry uses up the single try, and a right one leaves the count as it was.
        EXPECT_EQ(tries, level == AccessLevel::None ? 0u : 1u);
        EXPECT_EQ(FreedBlocksWithMarker(), 0);
        // The variable is checked only after a login was granted.
        if (level == AccessLevel::None) continue;
        EXPECT_EQ(ReadVariableAs<uint8_t>(kSystemAccess), level == AccessLevel::User);
    }
}

// An operating system planted the level of an administrator, and the store will not let the driver replace it.
TEST_F(Passwords, ALevelThatCannotBeKeptCountsAsAUsers) {
    LoadDriver();
    DeleteVariable(kSystemAccess);
    ASSERT_EQ(WriteVariableAs(kSystemAccess, kStoredVariable, uint8_t{0}), EFI_SUCCESS);
    // From here on the driver cannot replace the planted 0, whichever level it sets.
    FailVariableWrites(kSystemAccess.name);
    const auto index = FindVariable(kSystemAccess.name, kSystemAccess.guid);
    ASSERT_TRUE(index);
    for (const AccessLevel level : {AccessLevel::Administrator, AccessLevel::User}) {
        SetSystemAccess(level);
        EXPECT_EQ(gAccessLevel, level);
        // The granted level stays in gAccessLevel, but a reader of the variable gets 1 in both
        // rounds. The stored 0 must not pass for an administrator's login.
        EXPECT_EQ(ReadSetupVariable(*index), Bytes{1}) << "what the forms take for the login";
    }
}

TEST_F(Passwords, PostWaitsForAPlainStoredPasswordAndPutsTheLogoBack) {
    // The administrator field is set to something that is not empty, because a user password alone
    // would grant the administrator's level.
    EngineVariable variable{.userPassword = {}, .adminPassword = {1}, .quietBootMode = QuietBootMode::On};
    StoreUcs2Field(variable.userPassword, u"OPEN");
    Store(variable);
    Watch(kUserLoginGuid, "user");
    ShowPost();
    ASSERT_TRUE(ConsoleShows(u"Enter Password"));
    // Neither the x nor Esc ends the prompt, and no typed character may remain: the four letters
    // that follow have to show as exactly four stars.
    for (int i = 0; i < 5; ++i) machine.Press({u'x', keys::kEsc});
    machine.Type(u"open");
    EXPECT_TRUE(ConsoleShows(u" **** "));
    machine.Press(keys::kEnter);

    EXPECT_EQ(machine.RunToEnd(), Machine::State::Returned);
    EXPECT_THAT(events, ElementsAre("user"));
    EXPECT_EQ(ConsoleText(), "");
    // Counts pixels that are not black, to tell that the logo was drawn again after the prompt was
    // cleared away.
    EXPECT_GT(std::ranges::count_if(Screen().pixels, [](uint32_t pixel) { return (pixel & 0xFFFFFF) != 0; }), 1000);
    // The level from the boot prompt still holds, so setup does not ask again.
    CheckSetupPassword();
    EXPECT_EQ(gAccessLevel, AccessLevel::User);
}

TEST_F(Passwords, ThreeWrongOnesStopTheMachine) {
    StorePasswords(u"right", u"");
    Watch(kLoginFailedGuid, "failed");
    Boot();
    ASSERT_TRUE(machine.RunUntilShown(u"Enter Password"));
    for (int i = 0; i < 3; ++i) {
        // Looked at before each wrong entry, so the event must come after the third one and not
        // earlier.
        EXPECT_THAT(events, IsEmpty());
        Enter(u"wrong");
        EXPECT_TRUE(ConsoleShows(u"Invalid Password"));
        machine.Press(keys::kEnter);
    }
    // After three failures even the right password is not taken: the machine is still halted 20
    // seconds later and nothing has been started.
    Enter(u"right");
    EXPECT_EQ(machine.RunToEnd(20s), Machine::State::Running);
    EXPECT_THAT(events, ElementsAre("failed"));
    EXPECT_TRUE(Reported(0x03051001));
    EXPECT_TRUE(ConsoleShows(u"Invalid Password"));
    EXPECT_THAT(Started(), IsEmpty());
}

TEST_F(Passwords, ThePlatformCanWaiveTheBootPasswordButNotTheSetupOne) {
    // Static so that the installed protocol outlives this function.
    static PasswordStateProtocol state{.skipBootPassword = 1, .reserved = {}, .forceBootPassword = 0};
    InstallOnNewHandle(state);
    StorePasswords(u"user", u"admin");
    ShowPost();
    EXPECT_EQ(machine.CurrentState(), Machine::State::Returned);
    EXPECT_EQ(gAccessLevel, AccessLevel::None);
    // The waiver left the level at None, so entering setup still has to ask.
    machine.Start(CheckSetupPassword);
    EXPECT_TRUE(machine.RunUntilShown(u"Enter Password"));
}

// Older firmware kept the passwords open to the operating system, which could read or delete them. The driver moves
// them out of its reach with every byte kept; when the store refuses, the passwords stay as they were, and in force.
TEST_F(Passwords, PasswordsOpenToTheSystemAreMovedOutOfItsReachAsTheyAre) {
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "refused" : "moved");
        // Each round runs as a start of its own, so the refusal set up for one does not reach the
        // other.
        const auto start = RunStart([&] {
            EngineVariable variable{
                .userPassword = {1, 2}, .adminPassword = {3, 4}, .quietBootMode = QuietBootMode::On};
            DeleteVariable(kEngineVariable);
            ASSERT_EQ(WriteVariableAs(kEngineVariable, kStoredVariable, variable), EFI_SUCCESS);
            // The move deletes the open copy, then writes the new one: that write is refused.
            platform::RegisterDriver("setup", [refused](EFI_HANDLE image, EFI_SYSTEM_TABLE* system) {
                if (refused) FailVariableWriteAfter(1);
                return DriverMain(image, system);
            });
            LoadDriver();
            if (refused) {
                // Tells that the refused write was the one of the password variable and not some
                // other.
                EXPECT_EQ(FailedVariableWrite(), u"ZIRIZEZozed");
            }
            uint32_t attributes = 0;
            EXPECT_EQ(ReadVariable(kEngineVariable, &attributes),
                      Bytes(BytesOf(variable).begin(), BytesOf(variable).end()));
            // The attributes show which copy is in place: the moved one, or the open one put back
            // after the refusal. The administrator password counts as set in both.
            EXPECT_EQ(attributes, refused ? kStoredVariable : kFirmwareVariable);
            EXPECT_TRUE(GetPasswordState().adminSet);
        });
        EXPECT_TRUE(start);
    }
}

TEST_F(Passwords, TheSetupExtensionTakesOverThePrompt) {
    static SetupExtensionProtocol extension{};
    extension.Attach = [](auto...) {};
    extension.ExchangeContextItem = [](auto...) { return EFI_SUCCESS; };
    // Gives 1 only when asked with context 0 and three tries. The level checked below therefore
    // also shows that POST passes exactly these values.
    extension.PromptPassword = [](uint32_t context, size_t* tries, size_t) {
        return context == 0 && *tries == 3 ? 1u : 2u;
    };
    InstallOnNewHandle(extension);
    StorePasswords(u"user", u"admin");
    ShowPost();
    EXPECT_EQ(gAccessLevel, AccessLevel::User);
}

struct DriveLocks : Passwords {
    static std::u16string LockName(int port) { return Format(u"DriveLock%d", port); }

    // A drive keeps no password, only a CRC32 over the whole fixed-length buffer, padding
    // included. The variable must be stored before the driver looks at the drives.
    static void Lock(int port, std::u16string_view password) {
        board::DriveLock lock{};
        gBS->CalculateCrc32(DrivePassword{password}.text, kDrivePasswordLength, &lock.checksums[0]);
        WriteVariableAs({LockName(port), board::DriveLock::kGuid}, kFirmwareVariable, lock);
    }

    static bool HasPassword(int port) {
        // Reads the leading checksum; a missing variable and a zero both count as no password.
        return ReadVariableAs<uint32_t>({LockName(port), board::DriveLock::kGuid}).value_or(0) != 0;
    }

    // Drive password questions have no name to search for, so they are found by the variable they
    // edit and the offset of their field in it.
    static ControlRecord PasswordQuestion(uint32_t variableIndex, uint16_t offset) {
        return FindQuestion([&](const ControlRecord& control) {
            return control.type == ControlType::Password && control.variableIndex == variableIndex &&
                   GetStorageOffset(control) == offset;
        });
    }
};

TEST_F(DriveLocks, EachLockedDriveAsksOnceAndOneThatStaysLockedDoesNotStopTheBoot) {
    Lock(0, u"FIRST");
    Lock(1, u"SECOND");
    ShowPost();
    ASSERT_TRUE(ConsoleShows(u"SATA6G_1: Test disk 1"));
    // The drives are asked in turn. A wrong entry repeats the question for the same drive, and the
    // right one, typed in lower case, moves on to the second.
    Enter(u"wrong");
    EXPECT_TRUE(ConsoleShows(u"Invalid Password"));
    machine.Press(keys::kEnter);
    Enter(u"first");
    EXPECT_TRUE(ConsoleShows(u"M.2: Test disk 2"));
    EXPECT_TRUE(ConsoleShows(u"│ Enter User password:"));
    // The code for a locked drive is reported only when the user gives up, not after a wrong
    // entry.
    EXPECT_FALSE(Reported(0x03051004));
    // Esc leaves this drive locked, and the start still has to go on.
    machine.Press(keys::kEsc);
    EXPECT_TRUE(ConsoleShows(u"Invalid Password. HDD is Locked"));
    machine.Press(keys::kEnter);

    EXPECT_EQ(machine.RunToEnd(), Machine::State::Returned);
    EXPECT_TRUE(Reported(0x03051004));
    EXPECT_FALSE(GetSecurityDrive(0)->locked);
    EXPECT_TRUE(GetSecurityDrive(1)->locked);
    EXPECT_EQ(ReadVariableAs<uint16_t>({DriveSecurityState::kName, DriveSecurityState::kGuid}), 2);
    // Both drives carry the done mark, including the one that stayed locked.
    EXPECT_EQ(HandlesWith(kDriveSecurityDoneGuid).size(), 2u);

    Watch(kDriveSecurityCheckedGuid, "checked");
    // The check is over by now, yet a notification installed late must still be answered with the
    // event.
    InstallOnNewHandle(kDriveSecurityNotifyGuid, nullptr);
    EXPECT_THAT(events, ElementsAre("checked"));
}

TEST_F(DriveLocks, ADriveOutOfTriesOnlyAsksForAPowerCycle) {
    Lock(0, u"FIRST");
    LoadDriver();
    auto* drive = ProtocolOn<DriveSecurityProtocol>(disk1.handle);
    // Five wrong guesses sent straight to the drive use up its tries before the prompt comes.
    // Asking for a password would then be pointless, so only the notice appears, and Enter lets
    // the start continue.
    for (int i = 0; i < 5; ++i) drive->Unlock(drive, DrivePasswordKind::User, DrivePassword{u"guess"}.text);
    machine.Start(StartDriveSecurityCheck);
    EXPECT_TRUE(machine.RunUntilShown(u"Power-off the system and then power it on to unlock the drive"));
    machine.Press(keys::kEnter);
    EXPECT_EQ(machine.RunToEnd(), Machine::State::Returned);
}

TEST_F(DriveLocks, SetupSetsChecksAndClearsThePasswordUntilTheFreeze) {
    ShowPost();
    ASSERT_EQ(BuildSetupData(), EFI_SUCCESS);
    const ControlRecord user = PasswordQuestion(VariableIndex::kDriveSecurity, 16);
    // A password question that belongs to another variable is refused, so the setup password
    // cannot end up on a drive.
    EXPECT_EQ(ApplyDrivePasswordChange(PasswordQuestion(VariableIndex::kEngineVariable, 0), u"x"), EFI_UNSUPPORTED);
    // Selects drive 1 for the page; the changes below apply to the selected drive.
    EXPECT_EQ(HiiText(gEngineHiiHandle, UpdateDriveSecurityVariable(1)), u"M.2: Test disk 2");
    RefreshDriveSecurityPage();
    // With false as the last argument the call only tells whether a password is set; with true it
    // compares the given text, ignoring case.
    EXPECT_EQ(CheckDrivePasswordEntry(user, {}, false), EFI_UNSUPPORTED);

    ASSERT_EQ(ApplyDrivePasswordChange(user, u"secret"), EFI_SUCCESS);
    EXPECT_TRUE(HasPassword(1));
    RefreshDriveSecurityPage();
    EXPECT_EQ(CheckDrivePasswordEntry(user, {}, false), EFI_SUCCESS);
    EXPECT_EQ(CheckDrivePasswordEntry(user, u"other", true), EFI_UNSUPPORTED);
    EXPECT_EQ(CheckDrivePasswordEntry(user, u"SECRET", true), EFI_SUCCESS);
    // An empty new password removes the lock.
    EXPECT_EQ(ApplyDrivePasswordChange(user, u""), EFI_SUCCESS);
    EXPECT_FALSE(HasPassword(1));

    FreezeSecurityDrives();
    // After the freeze even a valid change is denied, so changes have to come before it.
    EXPECT_EQ(ApplyDrivePasswordChange(user, u"late"), EFI_ACCESS_DENIED);
}

TEST_F(Passwords, LookingUpTheLogoModeLeavesNoPlainPasswordInFreedMemory) {
    EngineVariable variable{.quietBootMode = QuietBootMode::NativeResolution};
    // Stored plain, so the copy that is read to find the logo mode contains the marker and must be
    // wiped before it is freed.
    StoreUcs2Field(variable.userPassword, u"ZQXJ");
    Store(variable);
    WatchFreedMemory();
    EXPECT_TRUE(IsNativeResolutionStored());
    EXPECT_EQ(FreedBlocksWithMarker(), 0);
}

TEST_F(DriveLocks, NoTypedPasswordStaysInFreedMemory) {
    StorePasswords(u"zqxj, and long", u"");
    Lock(0, u"zqxj, for a drive");
    ShowPost();
    // Watching starts while the first prompt is open, so the blocks freed during the entries that
    // follow are searched.
    WatchFreedMemory();
    Enter(u"zqxj, but wrong");
    machine.Press(keys::kEnter);
    Enter(u"zqxj, and long");
    Enter(u"zqxj, for a drive");
    ASSERT_EQ(machine.RunToEnd(), Machine::State::Returned);
    ASSERT_FALSE(GetSecurityDrive(0)->locked);
    // Removing a drive makes the next enumeration drop its record, which frees that memory too.
    disk2.Pull();
    EXPECT_EQ(EnumerateSecurityDrives().size(), 1u);
    EXPECT_EQ(FreedBlocksWithMarker(), 0);

    // A counter-check: clear() only resets the length, so the text is still in the buffer when the
    // string is destroyed. Counting one block shows that the search works and that the zero before
    // it means something.
    std::u16string{u"left behind on purpose: zqxj"}.clear();
    EXPECT_EQ(FreedBlocksWithMarker(), 1);
}

}  // namespace
