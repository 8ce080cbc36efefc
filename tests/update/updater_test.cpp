/*
 * Runs the whole updater on a simulated machine, from its start screen through file choice or
 * download to the flashed chip and the reset. Tests act through keys and clicks and judge by the
 * page's texts, the flash contents, the drive's files, the stored variables and the debug log. One
 * fixture covers updates from a USB drive and from capsules handed over at boot; a second adds the
 * fake network with a release index and a package to download. Time is simulated, so long waits
 * cost little and timeouts can be checked to the second.
 */
#include "board/flash/flash_driver.h"
#include "tests/frontend/setup_fixture.h"
#include "tests/platform/console.h"
#include "tests/platform/reports.h"
#include "tests/support/paths.h"
#include "tests/support/power_cycles.h"
#include "tests/update/fake_network.h"
#include "tests/update/zip_archive.h"
#include "uefi/base/event.h"
#include "uefi/base/format.h"
#include "uefi/base/protocols.h"
#include "uefi/base/text.h"
#include "uefi/vendor/flash.h"
#include "uefi/vendor/post_services.h"
#include "uefi/vendor/setup_variable.h"
#include "update/net/interfaces.h"

using namespace std::chrono_literals;
using namespace platform::keys;
using platform::Machine;
using testing::Contains;
using testing::HasSubstr;

namespace {

// Writing 1 here before a boot leads into the updater, which sets it back to 0 once it has
// started.
constexpr VariableId kEnterUpdater{kEnterUpdaterName, kEnterUpdaterGuid};
constexpr char kSucceeded[] = "Update successfully! System will be reset!";

/// On the host the capsule's flash driver is this build's own, so it is made to describe the next release as the
/// capsule's does (driver/CMakeLists.txt).
EFI_STATUS NextReleaseFlashDriver(EFI_HANDLE image, EFI_SYSTEM_TABLE* table) {
    // The real driver has to run first, because it installs the protocol whose data block is
    // changed below.
    const EFI_STATUS status = board::FlashDriverMain(image, table);
    FLASH_DATA_BLOCK& data = *Locate<VEXA_FLASH_PROTOCOL>()->DataBlock;
    data.VersionPart2 = "04";
    data.DateText = "02/26/2018";
    return status;
}

// Gives each test an 8 MiB flash chip, a built capsule, and the volume that the chip should hold
// after a good update.
class UpdaterTest : public SetupTest {
protected:
    UpdaterTest() {
        // The name ties the driver inside the capsule to a host function, so starting the
        // capsule's image runs that function.
        platform::RegisterDriver("next_release_flash", NextReleaseFlashDriver);
        flash.blocks.resize(8 << 20);
        // Copied after the resize, so that a test can compare the whole chip with its state before
        // the updater ran.
        flashBefore = flash.blocks;
    }

    // Looks before it waits, then once per simulated second for up to 60 seconds. Text that is
    // already there costs no time, but text shown for less than a second between two looks can be
    // missed.
    testing::AssertionResult Await(const std::string& text) {
        const auto shown = [&] { return testing::Value(Texts(), Contains(HasSubstr(text))); };
        for (int second = 0; second < 60 && !shown(); ++second) machine.RunFor(1s);
        return shown() ? testing::AssertionSuccess() : testing::AssertionFailure() << testing::PrintToString(Texts());
    }

    void StartInUpdater() {
        WriteVariableAs<uint8_t>(kEnterUpdater, kFirmwareVariable, 1);
        Boot();
        ASSERT_TRUE(Await("Please select the BIOS update method."));
    }

    /// Shows the USB drive's root folder, with the focus on its first entry.
    void OpenUsbDrive() {
        StartInUpdater();
        machine.Press({kEnter, kEnter, kDown, kDown, kEnter});
    }

    // Only the front of the chip, as long as the volume, is compared.
    bool IsFlashed() const { return SameBytes(ByteView{flash.blocks}.first(volume.size()), volume); }
    // Counts starts of the capsule's driver, which tells a file refused before its code ran from
    // one refused afterwards.
    static long DriversRun() { return std::ranges::count(platform::StartedImages(), "next_release_flash"); }

    const Bytes capsule = ReadHostFile(BuildPath("next_release.cap"));
    const Bytes volume = ReadHostFile(BuildPath("next_release.fv"));
    Bytes flashBefore;
};

TEST_F(UpdaterTest, FlashesAFileFromAFolderAndResetsByItself) {
    // The mixed-case ending .Cap keeps this file out of the list, while new.cap is shown.
    usb.files.AddFile(u"bios\\skipped.Cap", capsule);
    usb.files.AddFile(u"bios\\new.cap", capsule);
    OpenUsbDrive();
    EXPECT_EQ(ReadVariableAs<uint8_t>(kEnterUpdater), 0);
    machine.Press(kEnter);
    EXPECT_TRUE(Shows("File Path: fs2:\\bios\\"));
    EXPECT_THAT(Texts(), Not(Contains(HasSubstr("skipped"))));
    machine.Press({kDown, kEnter});
    Click("Yes");
    // The first Yes only reads the file and shows what its driver reports; the flash needs a
    // second one. No leaves the chip alone.
    ASSERT_TRUE(Await("Model: TERRA X410M-C"));
    Click("No");
    // The page keeps the chosen file's lines beside those of the running firmware.
    EXPECT_TRUE(Shows("Model: TERRA X410M-C"));
    // Version and date are the values that NextReleaseFlashDriver set, so they prove that the
    // lines describe the capsule and not the running firmware.
    EXPECT_TRUE(Shows("Version: 3804"));
    EXPECT_TRUE(Shows("Date: 02/26/2018"));
    machine.Press(kEnter);
    Click("Yes");
    Click("Yes");
    ASSERT_TRUE(Shows("Processing..."));

    Click("Exit");
    ASSERT_TRUE(Await(kSucceeded)) << "a click during the flash must not interrupt it";
    // No key is pressed after the success message, so the reset has to come by itself.
    EXPECT_EQ(machine.RunToEnd(6s), Machine::State::Reset);
    EXPECT_TRUE(IsFlashed());
}

TEST_F(UpdaterTest, RefusesBadFilesWithoutRunningThem) {
    Bytes altered = capsule;
    // One flipped bit in the middle is enough to fail the signature, although the file keeps its
    // size and structure.
    altered[capsule.size() / 2] ^= 1;
    const std::pair<Bytes, const char*> cases[] = {
        {{}, "Reading failed!"},
        {Bytes(10'000, 0x5A), "Selected file is not a UEFI BIOS!"},
        {ToBytes(ByteView{capsule}.first(capsule.size() / 2)), "Selected file is not a proper BIOS!"},
        {altered, "Selected file is not a proper BIOS!"},
    };
    // The entry must exist before the folder is opened. Each case then replaces the contents under
    // the same name, so the focus stays on it.
    usb.files.AddFile(u"A.CAP", {});
    OpenUsbDrive();
    for (const auto& [contents, message] : cases) {
        usb.files.AddFile(u"A.CAP", contents);
        machine.Press(kEnter);
        Click("Yes");
        EXPECT_TRUE(Await(message));
        machine.Press(kEnter);
    }
    // All four are refused before any code of theirs is started.
    EXPECT_EQ(DriversRun(), 0);
    EXPECT_EQ(flash.blocks, flashBefore);

    // With the drive gone, the open list must still take keys, and leaving must lead back to the
    // setup pages.
    usb.Pull();
    machine.Press({kEnter, kEsc});
    Click("Yes");
    EXPECT_TRUE(Shows("Main"));
}

/// The capsule's driver as another board's image would carry it: signed alike, but describing that board.
EFI_STATUS OtherBoardFlashDriver(EFI_HANDLE image, EFI_SYSTEM_TABLE* table) {
    const EFI_STATUS status = board::FlashDriverMain(image, table);
    Locate<VEXA_FLASH_PROTOCOL>()->DataBlock->ModelText = "OTHER BOARD";
    return status;
}

TEST_F(UpdaterTest, RefusesSignedCapsulesThatAreNotForThisFlash) {
    // An operating system planted the other board's model where the board publishes its own.
    WriteVariable(board::kBoardModelVariable, kStoredVariable, BytesOfElements(std::string_view{"OTHER BOARD"}));
    // The first capsule has a fitting driver but a volume that does not match; the second has a
    // good volume but a driver for another board. The planted variable agrees with that driver, so
    // the second case would pass if the updater believed the variable.
    const std::pair<const char*, platform::ImageEntry> cases[] = {
        {"lying_volume.cap", NextReleaseFlashDriver},
        {"next_release.cap", OtherBoardFlashDriver},
    };
    usb.files.AddFile(u"A.CAP", {});
    OpenUsbDrive();
    for (const auto& [file, driver] : cases) {
        // Registering the same name again swaps the function behind it, so both runs count in
        // DriversRun.
        platform::RegisterDriver("next_release_flash", driver);
        usb.files.AddFile(u"A.CAP", ReadHostFile(BuildPath(file)));
        machine.Press(kEnter);
        Click("Yes");
        EXPECT_TRUE(Await("Selected file is not a proper BIOS!")) << file;
        machine.Press(kEnter);
    }
    // Both signatures hold, so both drivers ran, and the refusal came only after their data could
    // be read.
    EXPECT_EQ(DriversRun(), 2);
    EXPECT_EQ(flash.blocks, flashBefore);
}

TEST_F(UpdaterTest, AFailedFlashSaysSoAndCanBeTriedAgain) {
    usb.files.AddFile(u"A.CAP", capsule);
    OpenUsbDrive();
    // The failing attempt comes first, so the second one also proves that the error left the
    // updater usable with the same file.
    for (const EFI_STATUS failure : {EFI_DEVICE_ERROR, EFI_SUCCESS}) {
        flash.blockFailure = failure;
        machine.Press(kEnter);
        // The first Yes accepts the file and the second starts the flash.
        Click("Yes");
        Click("Yes");
        ASSERT_TRUE(Await(EFI_ERROR(failure) ? "The flash chip cannot be written." : kSucceeded));
        machine.Press(kEnter);
    }
    EXPECT_TRUE(IsFlashed());
}

TEST_F(UpdaterTest, AFlashCutShortIsToldAtTheNextStartAndRunAgain) {
    constexpr VariableId kUnderWay{kFlashUnderWayName, kEnterUpdaterGuid};
    usb.files.AddFile(u"A.CAP", capsule);
    // A failed write stands for the power cut: either may leave some blocks written.
    ASSERT_TRUE(RunStart([&] {
        OpenUsbDrive();
        flash.blockFailure = EFI_DEVICE_ERROR;
        machine.Press(kEnter);
        Click("Yes");
        Click("Yes");
        ASSERT_TRUE(Await("The flash chip cannot be written."));
    }));
    // The second start finds the flash and the variables as the first one left them, which is
    // where the warning comes from.
    ASSERT_TRUE(RunStart([&] {
        Boot();
        ASSERT_TRUE(Await("The last BIOS update did not finish. Please run it again."));
        machine.Press(kEnter);
        ASSERT_TRUE(Await("Please select the BIOS update method."));
        machine.Press({kEnter, kEnter, kDown, kDown, kEnter, kEnter});
        Click("Yes");
        Click("Yes");
        ASSERT_TRUE(Await(kSucceeded));
        EXPECT_TRUE(IsFlashed());
        // The mark has to go once the flash succeeds, or the next start would warn again.
        EXPECT_FALSE(VariableExists(kUnderWay));
    }));
}

// The flash driver writes from the last sector to the first, so a cut leaves the new image's last sectors on the old
// one's first. While the drivers' files at the front are whole, the board sets the torn files aside and the user is
// sent to the updater; once they are torn, no driver of the volume runs and the board says why.
TEST_F(UpdaterTest, AFlashCutOffAtAnySectorRunsNoTornDriver) {
    constexpr size_t kSectorSize = 64 << 10;
    // Taken from the old image, because the front of the chip still holds it after a cut.
    const auto header = *ReadAt<EFI_FIRMWARE_VOLUME_HEADER>(flash.blocks);
    const auto setupFile = *ReadAt<EFI_FFS_FILE_HEADER>(flash.blocks, header.HeaderLength);
    const size_t setupFileEnd = header.HeaderLength + setupFile.Size;  // The setup driver's file comes first.
    // Rounded up, so a volume that ends within a sector counts that sector too.
    const size_t sectors = AlignUp(volume.size(), kSectorSize) / kSectorSize;
    // The first sector that the flash reached.
    const struct {
        size_t cut;
        bool driversWhole;
    } cases[] = {
        {sectors - 1, true},
        {AlignUp(setupFileEnd, kSectorSize) / kSectorSize, true},
        {(setupFileEnd - 1) / kSectorSize, false},
        {1, false},
    };
    for (const auto& [cut, driversWhole] : cases) {
        SCOPED_TRACE(testing::Message() << "cut at sector " << cut << " of " << sectors);
        EXPECT_TRUE(RunStart([&] {
            const size_t from = cut * kSectorSize;
            // Writes the new image from the cut to its end and leaves the old sectors before it,
            // as a flash that runs backwards would.
            CopyBytes(MutableByteView{flash.blocks}.subspan(from), ByteView{volume}.subspan(from));
            // Makes sure that the part left unwritten really differs between the images; otherwise
            // the case would test nothing.
            ASSERT_FALSE(IsFlashed());
            Boot();
            if (driversWhole) {
                ASSERT_TRUE(Await("The last BIOS update did not finish. Please run it again."));
                machine.Press(kEnter);
                EXPECT_TRUE(Await("Please select the BIOS update method."));
            } else {
                // The updater cannot show its page here, so the message is looked for on the text
                // console.
                EXPECT_TRUE(machine.RunUntil([] { return platform::ConsoleShows(u"Restore the flash disk"); }))
                    << platform::ConsoleText();
                EXPECT_TRUE(platform::ConsoleShows(u"update did not finish"));
                EXPECT_THAT(platform::StartedImages(), testing::Not(Contains("setup")));
            }
        }));
    }
}

TEST_F(UpdaterTest, AClickDuringTheFlashDoesNotAnswerItsFailure) {
    constexpr char kFailure[] = "The flash chip cannot be written.";
    usb.files.AddFile(u"A.CAP", capsule);
    OpenUsbDrive();
    flash.blockFailure = EFI_DEVICE_ERROR;
    machine.Press(kEnter);
    Click("Yes");
    Click("Yes");
    ASSERT_TRUE(Await(kFailure));
    // Where the box's button will be the next time.
    const PageNode* button = NodeWith("Ok");
    ASSERT_NE(button, nullptr) << testing::PrintToString(Texts());
    // The first failure exists only to learn where the box puts its button; the centre of the
    // button is kept for the second round.
    const CView& ok = *button->View();
    const int x = ok.GetScreenX() + ok.GetWidth() / 2, y = ok.GetScreenY() + ok.GetHeight() / 2;
    machine.Press(kEnter);

    // Writes succeed at first so that the flash is still running when the click arrives. The
    // failure is switched on after it, and the box must then stay open: a click kept in the queue
    // would have closed it unseen.
    flash.blockFailure = EFI_SUCCESS;
    machine.Press(kEnter);
    Click("Yes");
    Click("Yes");
    ASSERT_TRUE(Shows("Processing..."));
    machine.Click(x, y);
    flash.blockFailure = EFI_DEVICE_ERROR;
    EXPECT_TRUE(Await(kFailure)) << "a click during the flash must not answer the box that follows";
}

// Offers three capsules. The first has an outer header with an impossible size, the second is cut
// after 5000 bytes, and only the third is whole. The updater has to pass over the first two and
// flash without a key being pressed.
TEST_F(UpdaterTest, FlashUpdateModeTakesTheFirstWholeCapsuleBehindItsOuterHeader) {
    constexpr EFI_GUID kOuter{7};
    WriteVariableAs({u"FwUpdCapGuid", "8E99C26B-2C18-44CE-9F89-1D934857CEA2"_guid}, kStoredVariable, kOuter);
    platform::SetBootMode(BOOT_ON_FLASH_UPDATE);
    platform::AddCapsule(ByteWriter{}.Guid(kOuter).U32(UINT32_MAX).View());
    platform::AddCapsule(ByteView{capsule}.first(5000));
    // The 16-byte GUID and the 4-byte size are padded to 32, the header size that the field
    // states, so the real capsule starts there.
    platform::AddCapsule(ByteWriter{}.Guid(kOuter).U32(32).Align(32).Append(capsule).Fill(100).View());
    EnterSetup();
    EXPECT_EQ(machine.RunToEnd(), Machine::State::Reset);
    EXPECT_TRUE(IsFlashed());
}

TEST_F(UpdaterTest, FlashUpdateModeReportsAFailedFlash) {
    platform::SetBootMode(BOOT_ON_FLASH_UPDATE);
    platform::AddCapsule(capsule);
    // Breaks the chip only when the post services appear, so whatever is written to it before then
    // still works.
    const auto breakFlash = [](EFI_EVENT, void* drive) {
        static_cast<platform::Drive*>(drive)->blockFailure = EFI_DEVICE_ERROR;
    };
    // The event has to outlive EnterSetup, so it is kept in a variable although nothing reads it.
    const Event onceStarted = Event::OnInstall(PostServicesProtocol::kGuid, breakFlash, &flash);
    EnterSetup();
    EXPECT_TRUE(Await("Update failed!"));
    // A failed flash must leave the message on screen, so the machine may not reset in the next
    // ten seconds.
    EXPECT_EQ(machine.RunToEnd(10s), Machine::State::Running);
}

// In a normal start, leaving the updater shows the setup pages; in recovery it resets the machine.
TEST_F(UpdaterTest, LeavingInRecoveryResets) {
    platform::SetBootMode(BOOT_IN_RECOVERY_MODE);
    EnterSetup();
    EXPECT_TRUE(Shows("Version:  3803"));
    Click("Exit");
    Click("Yes");
    EXPECT_EQ(machine.RunToEnd(), Machine::State::Reset);
}

TEST_F(UpdaterTest, EnablingTheNetworkResetsOnlyAfterGoodWrites) {
    board::form::NetworkStack::kEnabled.Store(0);
    board::form::Setup::kNetworkRom.Store(1);
    StartInUpdater();
    Click("via Internet");
    // Set between the two clicks, so the page itself opens normally and only the change of
    // settings fails.
    platform::FailVariableWrites(kSetupVariableName);
    Click("via Internet");
    Click("Yes");
    EXPECT_TRUE(Await("Update failed!"));
    machine.Press(kEnter);

    // Passing EFI_SUCCESS lifts the failure, and the same question is then answered again.
    platform::FailVariableWrites(kSetupVariableName, EFI_SUCCESS);
    Click("Internet (Offline)");
    Click("Yes");
    EXPECT_EQ(machine.RunToEnd(), Machine::State::Reset);
    // The settings take effect after a reset, so the updater must also be asked for again at the
    // next start.
    EXPECT_EQ(ReadVariableAs<uint8_t>(kEnterUpdater), 1);
    EXPECT_EQ(board::form::Setup::kNetworkRom.Stored(), 6);
    EXPECT_EQ(board::form::NetworkStack::kEnabled.Stored(), 1);
}

TEST_F(UpdaterTest, EnablingTheNetworkCreatesAMissingSwitch) {
    const VariableId stack = board::form::NetworkStack::kVariable.Id();
    board::form::Setup::kNetworkRom.Store(1);
    StartInUpdater();
    ASSERT_EQ(DeleteVariable(stack), EFI_SUCCESS);
    Click("via Internet");
    Click("via Internet");
    Click("Yes");
    EXPECT_EQ(machine.RunToEnd(), Machine::State::Reset);
    uint32_t attributes = 0;
    // The variable is created with eight bytes, the switch on and the rest zero, and with the
    // attributes of a stored variable.
    EXPECT_EQ(ReadVariable(stack, &attributes), (Bytes{1, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(attributes, kStoredVariable);
    EXPECT_EQ(board::form::Setup::kNetworkRom.Stored(), 6);
}

TEST_F(UpdaterTest, EnablingTheNetworkWithoutASetupVariableWritesNothing) {
    const VariableId setup = board::form::Setup::kVariable.Id();
    board::form::NetworkStack::kEnabled.Store(0);
    StartInUpdater();
    ASSERT_EQ(DeleteVariable(setup), EFI_SUCCESS);
    // Forgets the writes made while starting, so that the last check sees only those caused by the
    // clicks.
    platform::VariableWrites().clear();
    Click("via Internet");
    Click("via Internet");
    Click("Yes");
    EXPECT_TRUE(Await("Update failed!"));
    EXPECT_EQ(machine.RunToEnd(10s), Machine::State::Running);
    // The missing variable must not be created either, and the network switch must stay off: the
    // change is made completely or not at all.
    EXPECT_FALSE(VariableExists(setup));
    EXPECT_EQ(board::form::NetworkStack::kEnabled.Stored(), 0);
    EXPECT_THAT(platform::VariableWrites(), testing::IsEmpty());
}

TEST_F(UpdaterTest, WithoutANetworkInterfaceTheConnectionFails) {
    StartInUpdater();
    machine.Press(kEsc);
    // The fixed address needs one more button, for the form in which it is typed.
    const std::vector<std::string> clicks[] = {{"DHCP", "Next"}, {"Fixed IP", "Next", "OK"}};
    for (const auto& buttons : clicks) {
        Click("Internet (Offline)");
        for (const std::string& button : buttons) Click(button);
        EXPECT_TRUE(Await("Connection Failed.")) << buttons.front();
        machine.Press(kEnter);
    }
}

// Starts each test in the updater with a network plugged in, a newer release in the index and its
// package on the server.
class InternetUpdateTest : public UpdaterTest {
protected:
    static constexpr char kIndex[] = "/pub/VEXA/mb/idx/AM4/private/TERRA-X410M-C.idx";
    static constexpr char kPackage[] = "/pub/new.zip";

    InternetUpdateTest() {
        PublishIndex("3804");
        network.files[kPackage] = ZipArchive("EFI/BOOT/NEW.CAP", capsule);
        StartInUpdater();
        // Closes the opening question about the update method, so the tests begin on the page
        // itself.
        machine.Press(kEsc);
    }

    // The path has backslashes while the package is stored under "/pub/new.zip", so a download
    // works only if the updater turns them round.
    void PublishIndex(const std::string& version) {
        network.files[kIndex] =
            ToBytes(BytesOfElements("<version>" + version + "\r\n<release-date>1/2/2018\r\n<path>\\pub\\new.zip\r\n"));
    }

    void ConnectByDhcp() {
        Click("Internet (Offline)");
        // DHCP is the preselected type, so two Enter keys do what clicks on DHCP and Next would.
        machine.Press({kEnter, kEnter});
    }

    // From the connection types; the network has no concentrator.
    void DialPppoe() {
        Click("PPPoE");
        Click("Next");
        machine.Type(u"al");
        machine.Press(kTab);
        machine.Type(u"sesame");
        Click("OK");
    }

    // Besides the message, checks that the failed attempt closed every UDP and TCP child it had
    // opened.
    void ExpectFailure(const std::string& message) {
        EXPECT_TRUE(Await(message));
        machine.Press(kEnter);
        EXPECT_EQ(network.openTcpChildren, 0) << message;
        EXPECT_EQ(network.openUdpChildren, 0) << message;
    }

    // Set up by its initializer, so the interface is in place before the constructor's body fills
    // the server and boots the machine.
    FakeNetwork& network = AddFakeNetwork();
};

TEST_F(InternetUpdateTest, EachFailureHasItsMessageAndTheNextTryWorks) {
    network.lostExchanges = 1;
    ConnectByDhcp();
    ExpectFailure("Connection Failed.");

    for (const auto fault : {FakeNetwork::Dns::NoSuchName, FakeNetwork::Dns::Silent}) {
        network.dns = fault;
        ConnectByDhcp();
        ExpectFailure("Connection Failed.");
    }
    // A reply that the name does not exist is final after one question, while silence makes the
    // updater ask three times. The lost DHCP exchange never got as far as a question.
    EXPECT_EQ(network.resolversAsked.size(), 1u + 3u);
    network.dns = FakeNetwork::Dns::Answers;

    // A server that never answers and one that closes a byte early give the same message.
    for (const auto fault : {FakeNetwork::Server::Silent, FakeNetwork::Server::CutsTheBody}) {
        network.server = fault;
        ConnectByDhcp();
        ExpectFailure("File not found!");
    }
    network.server = FakeNetwork::Server::Serves;

    PublishIndex("none");
    ConnectByDhcp();
    ExpectFailure("File not found!");

    PublishIndex("3804");
    ConnectByDhcp();
    ASSERT_TRUE(Await("new.zip"));
    machine.Press(kEnter);
    ASSERT_TRUE(Await("Download successfully!"));
    // The package stores the file as EFI/BOOT/NEW.CAP; on the drive it stands in the root without
    // those folders.
    EXPECT_THAT(usb.files.List(), testing::ElementsAre(u"NEW.CAP"));
    EXPECT_EQ(usb.files.Contents(u"NEW.CAP"), capsule);
    Click("Yes");
    EXPECT_EQ(machine.RunToEnd(), Machine::State::Reset);
    EXPECT_TRUE(IsFlashed());
}

TEST_F(InternetUpdateTest, ALongWaitSaysSoAndEscGivesItUp) {
    network.lostExchanges = 1;
    Click("Internet (Offline)");
    machine.Press(kEnter);
    // Taken just before the key that starts the connection, so the limit below covers the whole
    // wait. The lease times out after 5 seconds, so less than 4 proves that Esc ended it.
    const platform::Duration started = platform::Now();
    machine.Press(kEnter);
    EXPECT_THAT(Texts(), Not(Contains(HasSubstr("Esc cancels.")))) << "a short wait shows nothing";
    EXPECT_TRUE(Await("Esc cancels."));
    machine.Press(kEsc);
    EXPECT_TRUE(Await("Please select the Internet connection type."));
    EXPECT_LT(platform::Now() - started, 4s) << "before the lease would have run out";
    EXPECT_THAT(platform::DebugText(), Not(HasSubstr("DHCP time out")));
    EXPECT_THAT(Texts(), Not(Contains(HasSubstr("Esc cancels."))));

    Click("DHCP");  // The next try goes through.
    Click("Next");
    EXPECT_TRUE(Await("new.zip"));
}

// The discovery repeats its request for seconds before it gives up.
TEST_F(InternetUpdateTest, EscGivesUpADialThatGoesUnanswered) {
    Click("Internet (Offline)");
    DialPppoe();
    EXPECT_TRUE(Await("Esc cancels."));
    machine.Press(kEsc);
    EXPECT_TRUE(Await("Please select the Internet connection type."));
    // The trace would be there if the discovery had run to its own end instead of being cancelled.
    EXPECT_THAT(platform::DebugText(), Not(HasSubstr("PADI retries exceeded")));
    EXPECT_THAT(Texts(), Not(Contains(HasSubstr("Esc cancels."))));
}

TEST_F(InternetUpdateTest, AFailedLeaseAndAFailedDiscoveryLeaveTheirTracesButNoPassword) {
    network.lostExchanges = 1;
    ConnectByDhcp();
    ExpectFailure("Connection Failed.");
    Click("Internet (Offline)");
    DialPppoe();
    ExpectFailure("Connection Failed.");

    const std::string& log = platform::DebugText();
    for (const char* trace : {
             "DHCP time out in 5s\n",
             "ConfigPtr->Login_Name = al\n",
             "PPPOE_Send_Frame: Protocol Type=8863, VersionType=11, code=09, Session ID=0000, Length=0010\n"
             "01 01 00 04 42 49 4F 53 01 03 00 04 06 00 00\n00\n",
             "PPPOE Debug Message:Timing State PADI\nPPPOE Debug Message:PADI retries exceeded\n",
             "Discovery fail\n",
         }) {
        EXPECT_THAT(log, HasSubstr(trace));
    }
    // Counts how often a text occurs; each search starts one byte behind the last hit.
    const auto repeats = [&](std::string_view trace) {
        long count = 0;
        for (size_t at = log.find(trace); at != log.npos; at = log.find(trace, at + 1)) ++count;
        return count;
    };
    EXPECT_EQ(repeats("PPPOE Debug Message:sending PADI\n"), 5);
    EXPECT_THAT(log, testing::Not(HasSubstr("sesame")));
}

TEST_F(InternetUpdateTest, TheFolderListShowsTheDownloadedFileAtOnce) {
    // A file of the user's that has the name of the download.
    usb.files.AddFile(u"new.cap", Bytes(3, 'u'));
    // The folder is opened before the download, so the list on screen has to be refreshed to show
    // the new file.
    machine.Press({kDown, kDown, kEnter});  // The USB drive's root.
    ConnectByDhcp();
    ASSERT_TRUE(Await("new.zip"));
    machine.Press(kEnter);
    ASSERT_TRUE(Await("Download successfully!"));
    Click("No");
    // NEW.CAP and the user's new.cap are the same name on this drive, so the download moves on to
    // NEW-1.CAP.
    EXPECT_THAT(Texts(), Contains(HasSubstr("NEW-1.CAP")));
    EXPECT_EQ(TextView(vexahttp.FileName), u"\\NEW-1.CAP");
    EXPECT_EQ(usb.files.Contents(u"new.cap"), Bytes(3, 'u'));
}

TEST_F(InternetUpdateTest, TheServerNamesNoFileButACapsuleInTheRootFolder) {
    const Bytes mine(10, 'u');
    const std::u16string files[] = {u"IMPORTANT.TXT", u"BOOTX64.EFI", u"EFI\\BOOT\\BOOTX64.EFI", u"Download.CAP"};
    for (const auto& file : files) usb.files.AddFile(file, mine);
    // Names without a capsule ending, and one that is too long, fall back to Download.CAP. The
    // user already has that file, so Download-1.CAP is written. Later rounds find the same image
    // there and use the name again instead of going on to a second number. The last case keeps its
    // own name but loses the folders that would lead out of the root.
    const std::pair<std::string, std::u16string> members[] = {
        {"IMPORTANT.TXT", u"Download-1.CAP"},          {"../BOOTX64.EFI", u"Download-1.CAP"},
        {"EFI\\BOOT\\BOOTX64.EFI", u"Download-1.CAP"}, {std::string(200, 'a') + ".cap", u"Download-1.CAP"},
        {"..\\..\\bios/Next.Cap", u"Next.Cap"},
    };
    ConnectByDhcp();
    for (const auto& [member, written] : members) {
        network.files[kPackage] = ZipArchive(member, capsule);
        ASSERT_TRUE(Await("new.zip"));
        machine.Press(kEnter);
        ASSERT_TRUE(Await("Download successfully!")) << member;
        Click("No");
        EXPECT_EQ(TextView(vexahttp.FileName), u"\\" + written) << member;
        EXPECT_EQ(usb.files.Contents(written), capsule) << member;
        // The connection is still open, so this only fetches the index again for the next round.
        Click("Internet (Online)");
    }
    for (const auto& file : files) EXPECT_EQ(usb.files.Contents(file), mine);
    EXPECT_THAT(usb.files.List(), testing::UnorderedElementsAre(u"IMPORTANT.TXT", u"BOOTX64.EFI", u"EFI",
                                                                u"Download.CAP", u"Download-1.CAP", u"Next.Cap"));
}

// The hundredth name is the last one tried; when it too holds a file of the user's, nothing is written or offered.
TEST_F(InternetUpdateTest, WhenEveryNameIsTakenNothingIsWrittenAndTheDownloadFails) {
    const Bytes mine(10, 'u');
    std::vector<std::u16string> taken{u"NEW.CAP"};
    // With NEW.CAP itself these make one hundred names.
    for (int number = 1; number <= 99; ++number) taken.push_back(Format(u"NEW-%d.CAP", number));
    for (const auto& file : taken) usb.files.AddFile(file, mine);

    ConnectByDhcp();
    ASSERT_TRUE(Await("new.zip"));
    machine.Press(kEnter);
    ExpectFailure("File not found!");
    EXPECT_FALSE(Shows("Download successfully!"));
    // An empty name keeps the page from offering a file that was never written.
    EXPECT_EQ(TextView(vexahttp.FileName), u"");
    EXPECT_THAT(usb.files.List(), testing::UnorderedElementsAreArray(taken));
    for (const auto& file : taken) EXPECT_EQ(usb.files.Contents(file), mine) << ToAscii(file);
    EXPECT_FALSE(IsFlashed());

    // A file that already holds the same image counts as written, so the download now succeeds
    // under this name.
    usb.files.AddFile(taken.back(), capsule);  // The last name now holds the image itself.
    ConnectByDhcp();
    ASSERT_TRUE(Await("new.zip"));
    machine.Press(kEnter);
    ASSERT_TRUE(Await("Download successfully!"));
    EXPECT_EQ(TextView(vexahttp.FileName), u"\\NEW-99.CAP");
}

TEST_F(InternetUpdateTest, ADriveTooSmallForTheImageKeepsNoPartOfIt) {
    // Half the image fits, so the write fails midway. The download itself still counts as
    // successful, but the partial file must be removed and no name kept.
    usb.files.capacity = capsule.size() / 2;
    ConnectByDhcp();
    ASSERT_TRUE(Await("new.zip"));
    machine.Press(kEnter);
    EXPECT_TRUE(Await("Download successfully!"));
    EXPECT_TRUE(usb.files.List().empty());
    EXPECT_EQ(TextView(vexahttp.FileName), u"") << "names a file that no drive holds";
}

TEST_F(InternetUpdateTest, OnlyTheSignedImageReachesTheDriveAlsoWithoutUnzipping) {
    network.files[kPackage] =
        ByteWriter{}.Append(ZipArchive("NEW.CAP", capsule)).Append(ZipArchive("A.TXT", volume)).Take();
    ConnectByDhcp();
    ASSERT_TRUE(Await("new.zip"));
    const void* rom = nullptr;
    uint64_t size = 0;
    // Calls the download protocol directly, over the connection that the page opened. The package
    // also holds an unsigned second archive, and neither that nor a pointer to raw data may come
    // out.
    ASSERT_EQ(vexadownload.Download_File(&vexadownload, "host", kPackage, false, true, &rom, &size), EFI_SUCCESS);
    EXPECT_EQ(rom, nullptr);
    EXPECT_THAT(usb.files.List(), testing::ElementsAre(u"NEW.CAP"));
    EXPECT_EQ(usb.files.Contents(u"NEW.CAP"), capsule);
}

TEST_F(InternetUpdateTest, AServerThatFallsSilentIsGivenUpAfterThirtySeconds) {
    ConnectByDhcp();
    ASSERT_TRUE(Await("new.zip"));
    network.server = FakeNetwork::Server::Drips;
    // With 5 seconds between bytes, the three arrive at 5, 10 and 15 seconds. The 30 seconds of
    // patience run from the last one, so the updater gives up at 45; at 44 it must still be
    // waiting.
    network.drippedUntilSilent = 3;
    machine.Press(kEnter);
    // The third byte comes 15 seconds in, and nothing after it.
    machine.RunFor(44s);
    EXPECT_FALSE(Shows("File not found!"));
    EXPECT_TRUE(Await("File not found!"));
    ExpectFailure("File not found!");
    EXPECT_TRUE(usb.files.List().empty());
}

TEST_F(InternetUpdateTest, EscCancelsADownloadThatDrips) {
    ConnectByDhcp();
    ASSERT_TRUE(Await("new.zip"));
    network.server = FakeNetwork::Server::Drips;
    machine.Press(kEnter);
    // Two bytes have arrived by now and the third is pending, so Esc has to abort a receive in
    // progress.
    machine.RunFor(12s);
    ASSERT_TRUE(Shows("Downloading file from the internet..."));
    machine.Press(kEsc);
    EXPECT_FALSE(Shows("Downloading file from the internet..."));
    EXPECT_FALSE(Shows("File not found!"));
    // Esc may end only the download and must not also count as a wish to leave the updater.
    EXPECT_FALSE(Shows("Do you want to leave BRISK Flash 3?"));
    EXPECT_TRUE(Shows("Internet (Offline)"));
    EXPECT_TRUE(Shows("Exit"));
    EXPECT_EQ(network.openTcpChildren, 0);
    EXPECT_TRUE(usb.files.List().empty());

    network.server = FakeNetwork::Server::Serves;
    ConnectByDhcp();
    EXPECT_TRUE(Await("new.zip")) << "the next try works";
}

TEST_F(InternetUpdateTest, TheResolverTracesEachStepOfItsSetUp) {
    ConnectByDhcp();
    EXPECT_TRUE(Await("new.zip"));
    // Searched as one text, so the steps have to be logged in this order with nothing between
    // them.
    EXPECT_THAT(platform::DebugText(),
                HasSubstr("Open Udp Protocol\nInitialize UDP4 Instance Data\nConfigure UDP4 Instance\nSubnetMask = "));
}

TEST_F(InternetUpdateTest, TheSecondOfTwoInterfacesIsTriedWhenTheFirstGetsNoAddress) {
    // Both interfaces share one state, so the single lost exchange falls to the first one tried
    // and the second gets its lease.
    AddFakeNetwork();
    network.lostExchanges = 1;
    ConnectByDhcp();
    EXPECT_TRUE(Await("new.zip"));
}

TEST_F(InternetUpdateTest, AnUnsignedDownloadIsNeitherRunNorCopied) {
    // The archive and its member name are fine, but the contents are the bare volume without a
    // signature.
    network.files[kPackage] = ZipArchive("NEW.CAP", volume);
    ConnectByDhcp();
    machine.Press(kEnter);
    EXPECT_TRUE(Await("Selected file is not a proper BIOS!"));
    EXPECT_EQ(DriversRun(), 0);
    EXPECT_TRUE(usb.files.List().empty());
}

TEST_F(InternetUpdateTest, UpToDateKeepsTheConnectionForTheNextCheck) {
    // Equal to the running version, so nothing is offered until the index names a higher one.
    PublishIndex("3803");
    ConnectByDhcp();
    EXPECT_TRUE(Await("BIOS version is already up to date!"));
    machine.Press(kEnter);
    PublishIndex("3804");
    Click("Internet (Online)");
    EXPECT_TRUE(Await("new.zip"));
    // The second check must use the address found before, so the resolver is not asked again.
    EXPECT_EQ(network.resolversAsked.size(), 1u);
}

TEST_F(InternetUpdateTest, AFixedAddressAsksItsOwnResolverFirst) {
    network.dns = FakeNetwork::Dns::Silent;
    Click("Internet (Offline)");
    Click("Fixed IP");
    Click("Next");
    for (const auto* octet : {u"192", u"0", u"2", u"9", u"255", u"255", u"255", u"0", u"192", u"0", u"2", u"1", u"192",
                              u"0", u"2", u"53"}) {
        machine.Type(octet);
        machine.Press(kTab);
    }
    Click("OK");
    ExpectFailure("Connection Failed.");
    // Last octets only: the typed resolver is asked first, and as it stays silent, two more
    // questions go to an address ending in 1.
    EXPECT_THAT(network.resolversAsked, testing::ElementsAre(53, 1, 1));
}

}  // namespace
