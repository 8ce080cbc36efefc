#include "tests/support/board_fixture.h"

#include "board/flash/flash_disk.h"
#include "board/flash/flash_driver.h"
#include "board/main.h"
#include "driver/main.h"
#include "engine/boot_flow.h"
#include "tests/support/paths.h"
#include "uefi/base/protocols.h"
#include "uefi/dxe_services.h"
#include "uefi/hardware.h"

using namespace std::chrono_literals;

namespace {

platform::Drive& AddBootableDisk(uint16_t port, const std::string& name) {
    platform::RegisterApplication(name, [](EFI_HANDLE, EFI_SYSTEM_TABLE*) -> EFI_STATUS { hw::Halt(); });
    platform::Drive& disk = platform::AddSataDisk(port, "Test " + name);
    disk.files.AddFile(u"EFI\\BOOT\\BOOTX64.EFI", platform::HostImage(name));
    return disk;
}

// As large as the virtual machine's flash disk, so that a next release a little larger than this one still fits.
constexpr size_t kFlashChipSize = 8 << 20;
constexpr uint8_t kErasedByte = 0xFF;

Bytes FlashChip() {
    Bytes chip = ReadHostFile(BuildPath("setup.fv"));
    chip.resize(std::max(chip.size(), kFlashChipSize), kErasedByte);
    return chip;
}

}  // namespace

BoardTest::BoardTest()
    : flash(platform::AddRawDisk(board::kFlashDiskSlot, FlashChip())),
      disk1(AddBootableDisk(0, "disk 1")),
      disk2(AddBootableDisk(1, "disk 2")),
      usb(platform::AddUsbDrive()) {
    platform::PlugInTablet();
    platform::RegisterDriver("setup", DriverMain);
    platform::RegisterDriver("setup_flash", board::FlashDriverMain);
    platform::RegisterDriver("board", board::Main);
    platform::RegisterApplication("shell", [](EFI_HANDLE, EFI_SYSTEM_TABLE*) { return EFI_SUCCESS; });
}

void BoardTest::Boot() {
    machine.Start([] { platform::RunImage(platform::HostImage("board")); });
}

void BoardTest::EnterSetup() {
    Boot();
    ASSERT_TRUE(machine.RunUntil([] { return gPostStatus == PostStatus::Ready; }));
    machine.Press(platform::keys::kDelete);
    ASSERT_TRUE(machine.RunUntil([] { return gPostStatus == PostStatus::InSetup; }));
    machine.RunFor(1s);
}

void BoardTest::LoadDriver() {
    board::PrepareBoard();
    auto* dxe = static_cast<EFI_DXE_SERVICES*>(FindConfigurationTable(EFI_DXE_SERVICES::kGuid));
    EFI_HANDLE volume = nullptr;
    ASSERT_EQ(dxe->ProcessFirmwareVolume(flash.blocks.data(), flash.blocks.size(), &volume), EFI_SUCCESS);
    dxe->Dispatch();
    ASSERT_NE(Locate<PostServicesProtocol>(), nullptr);
}
