// The behaviour of the in-process firmware that other tests lean on without checking it.
#include "tests/platform/platform.h"

#include <gtest/gtest.h>

#include "uefi/base/event.h"
#include "uefi/base/pool.h"
#include "uefi/base/protocols.h"
#include "uefi/dxe_services.h"
#include "uefi/protocol/hii_config_routing.h"
#include "uefi/protocol/hii_database.h"
#include "uefi/protocol/hii_string.h"
#include "uefi/protocol/loaded_image.h"

using namespace platform;
using namespace std::chrono_literals;

namespace {

constexpr EFI_GUID kSomeGuid = "5E1F0C52-7C1B-4B0A-9D55-2A7B6F3C8E11"_guid;

// The context must point to an int, which has to outlive the event.
void Count(EFI_EVENT, void* counter) { ++*static_cast<int*>(counter); }

class PlatformTest : public testing::Test {
protected:
    // Built anew for each test, and a second Machine in one process ends it, so these tests must
    // each run in a process of their own.
    Machine machine;
};

TEST_F(PlatformTest, NotifiesWaitForTheTaskPriorityToFall) {
    int ticks = 0, arrivals = 0;
    Event timer = Event::Timer(Count, &ticks);
    const Event watch = Event::OnInstall(kSomeGuid, Count, &arrivals);
    timer.StartPeriodic(100);
    // A period of 100 ms falls due at 100, 200 and 300 ms, hence three ticks.
    StallMilliseconds(350);
    InstallOnNewHandle(kSomeGuid, nullptr);
    EXPECT_EQ(std::pair(ticks, arrivals), std::pair(3, 1));
    {
        const RaisedTpl raised{TPL_CALLBACK};
        // The timer falls due three more times while the level is raised, but a notify that is
        // already pending is not queued again, so only one tick is added when the level drops.
        StallMilliseconds(300);
        InstallOnNewHandle(kSomeGuid, nullptr);
        size_t index = 0;
        // WaitForEvent is refused above application level instead of waiting.
        EXPECT_EQ(gBS->WaitForEvent(1, &gST->ConIn->WaitForKey, &index), EFI_UNSUPPORTED);
        EXPECT_EQ(std::pair(ticks, arrivals), std::pair(3, 1));
    }
    EXPECT_EQ(std::pair(ticks, arrivals), std::pair(4, 2));
}

TEST_F(PlatformTest, AProgramThatDropsTypeAheadGetsEveryKeyAndAResetParksIt) {
    machine.Start([] {
        for (EFI_INPUT_KEY key{}, dropped; key.ScanCode != SCAN_ESC;) {
            // A failed read clears the key, so the loop goes on, and it lets a millisecond pass,
            // which is what gives the test its turn.
            if (EFI_ERROR(gST->ConIn->ReadKeyStroke(gST->ConIn, &key))) continue;
            while (!EFI_ERROR(gST->ConIn->ReadKeyStroke(gST->ConIn, &dropped))) continue;
            // Esc carries no character, so its string is empty and prints nothing before the loop
            // ends.
            gST->ConOut->OutputString(gST->ConOut, std::u16string(1, key.UnicodeChar).c_str());
        }
        gRT->ResetSystem(EfiResetWarm, EFI_SUCCESS, 0, nullptr);
        // Must not run: the expected console text ends at "hello" because the reset parks the
        // thread.
        gST->ConOut->OutputString(gST->ConOut, u" and beyond");
    });
    machine.Type(u"hello");
    EXPECT_EQ(machine.CurrentState(), Machine::State::Running);
    machine.Press(keys::kEsc);
    EXPECT_EQ(machine.RunToEnd(), Machine::State::Reset);
    EXPECT_EQ(ConsoleText(), "hello\n");
}

TEST_F(PlatformTest, MisuseEndsTheTest) {
    int notPool = 0;
    // The death test runs the call in a child process and matches what Violation prints, so the
    // abort does not end this test.
    EXPECT_DEATH(gBS->FreePool(&notPool), "no pool block");
    // The temporary Event is destroyed at the end of this statement, leaving a bare handle to an
    // event that is gone.
    EFI_EVENT closed = Event::Timer().Get();
    EXPECT_DEATH(gBS->SignalEvent(closed), "closed");
}

TEST_F(PlatformTest, ADispatchedDriverKnowsItsVolumeAndItsStrings) {
    std::u16string text(16, u'\0');
    EFI_HANDLE device = nullptr;
    // The entry writes to the test's locals by reference; that holds because Dispatch runs it
    // before the test returns.
    RegisterDriver("probe", [&](EFI_HANDLE image, EFI_SYSTEM_TABLE*) {
        device = ProtocolOn<EFI_LOADED_IMAGE_PROTOCOL>(image)->DeviceHandle;
        const auto* database = Locate<EFI_HII_DATABASE_PROTOCOL>();
        const auto* strings = Locate<EFI_HII_STRING_PROTOCOL>();
        EFI_HII_HANDLE handle = nullptr;
        database->NewPackageList(database, ProtocolOn<EFI_HII_PACKAGE_LIST_PROTOCOL>(image), image, &handle);
        // In bytes, not characters: 16 * 2 = 32, enough for "Hello" and its terminator at 12.
        size_t size = text.size() * sizeof(char16_t);
        // String identifiers start at 1, which here is the language's name, so 2 is "Hello".
        return strings->GetString(strings, "en-US", handle, 2, text.data(), &size, nullptr);
    });
    const Bytes image = HostImage("probe", PackageList(kSomeGuid, {StringPackage("en-US", {u"English", u"Hello"})}));
    // The raw section stands ahead of the image, so the driver must be found by its section type
    // and not by its place.
    EFI_HANDLE volume =
        AddVolume({{kSomeGuid, EFI_FV_FILETYPE_DRIVER, {{EFI_SECTION_RAW, {1}}, {EFI_SECTION_PE32, image}}}});

    EXPECT_EQ(static_cast<EFI_DXE_SERVICES*>(FindConfigurationTable(EFI_DXE_SERVICES::kGuid))->Dispatch(), EFI_SUCCESS);
    EXPECT_EQ(device, volume);
    EXPECT_EQ(ToUtf8(text.c_str()), "Hello");
}

TEST_F(PlatformTest, AnImageLoadsFromADriveUntilItIsPulled) {
    RegisterApplication("loader", [](EFI_HANDLE, EFI_SYSTEM_TABLE*) { return EFI_ABORTED; });
    Drive& drive = AddUsbDrive();
    drive.files.AddFile(u"efi\\loader.efi", HostImage("loader"));
    // Written in another case than the file was added with, so the lookup has to ignore case.
    const DevicePath path = drive.PathOf(u"\\EFI\\LOADER.EFI");
    EFI_HANDLE image = nullptr;
    ASSERT_EQ(gBS->LoadImage(true, FirmwareImage(), path.Get(), nullptr, 0, &image), EFI_SUCCESS);
    EXPECT_EQ(gBS->StartImage(image, nullptr, nullptr), EFI_ABORTED);
    // Loading must close each file that it opens.
    EXPECT_EQ(drive.files.openFiles, 0);

    drive.Pull();
    // The same path as before, so only the pulled drive can make the difference.
    EXPECT_EQ(gBS->LoadImage(true, FirmwareImage(), path.Get(), nullptr, 0, &image), EFI_NOT_FOUND);
}

TEST_F(PlatformTest, ConfigurationValuesAreWrittenLastByteFirst) {
    const auto* routing = Locate<EFI_HII_CONFIG_ROUTING_PROTOCOL>();
    const std::u16string request = u"GUID=" + std::u16string(32, u'0') + u"&NAME=0041&PATH=7fff0400&OFFSET=1&WIDTH=2";
    const Bytes block{0x11, 0x22, 0xAB, 0x44};
    Pool<char16_t> answer;
    char16_t* progress = nullptr;
    ASSERT_EQ(routing->BlockToConfig(routing, request.c_str(), block.data(), 4, answer.Out(), &progress), EFI_SUCCESS);
    // Offset 1 and width 2 select the bytes 0x22 and 0xAB; written from the last to the first they
    // read "ab22".
    EXPECT_EQ(ToUtf8(answer.Get()), ToUtf8(request) + "&VALUE=ab22");

    Bytes copy(4);
    size_t size = copy.size();
    EXPECT_EQ(routing->ConfigToBlock(routing, answer.Get(), copy.data(), &size, &progress), EFI_SUCCESS);
    // Only the two named bytes are written; those around them keep the zeros that the copy began
    // with.
    EXPECT_EQ(copy, (Bytes{0, 0x22, 0xAB, 0}));
}

}  // namespace
