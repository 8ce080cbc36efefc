/*
 * Fake disks are installed as disk info protocols with a PCI device path, and the storage list
 * built from them is compared line by line. The controller in the path, the channel, the
 * controller's mode and the processor or chipset id together decide which port line a disk gets.
 * The identify words supply the model and the capacity. Lines rebuilds the list at each call, so a
 * test can change the hardware and simply ask again.
 */
#include "frontend/board_info/storage_ports.h"

#include <gtest/gtest.h>

#include <deque>

#include "board/chipset/simulation.h"
#include "engine/hii_strings.h"
#include "frontend/board_info/pci_config.h"
#include "tests/platform/platform.h"
#include "tests/support/paths.h"
#include "uefi/base/protocols.h"
#include "uefi/base/text.h"
#include "uefi/protocol/disk_info.h"
#include "uefi/protocol/hii_database.h"
#include "uefi/vendor/board_information.h"

namespace {

// Deriving from the protocol lets the callbacks cast the pointer they receive back to the fake and
// read its fields.
struct FakeDisk : EFI_DISK_INFO_PROTOCOL {
    uint32_t channel = 0;
    uint32_t device = 0;
    EFI_STATUS whichIde = EFI_SUCCESS;
    EFI_STATUS identify = EFI_SUCCESS;  // The words are handed over all the same.
    uint16_t words[256] = {};
    DevicePath path;

    // Position and count are in 16-bit words, hence the doubling to bytes. The lowest word comes
    // first: SetWords(60, 2, n) puts the low half of n in word 60.
    void SetWords(size_t first, size_t count, uint64_t value) {
        StoreLittleEndian(MutableBytesOf(words).subspan(2 * first, 2 * count), value);
    }
};

class StoragePortsTest : public testing::Test {
protected:
    // An empty port reads "N/A" from the driver's strings.
    StoragePortsTest() {
        platform::PowerOn();
        // The HII services have to be located before the string package can be registered through
        // them.
        LocateHiiServices();
        const Bytes strings = ReadHostFile(BuildPath("generated/resources/strings.hii"));
        const auto* packages = reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(strings.data());
        gHii.database->NewPackageList(gHii.database, packages, nullptr, &gEngineHiiHandle);
    }

    // The default of 1,953,125 sectors of 512 bytes is exactly 1,000,000,000 bytes, shown as
    // 1.0GB.
    FakeDisk& AddDisk(PciFunction route, uint32_t channel, std::string model, uint32_t sectors = 1'953'125) {
        FakeDisk& disk = disks_.emplace_back();
        disk.channel = channel;
        // The model field is always 40 characters, padded with spaces, and each word holds its
        // first character in the high byte: "Ar" becomes 0x4172.
        model.resize(40, ' ');
        for (size_t i = 0; i < 20; ++i)
            disk.words[27 + i] = static_cast<uint16_t>(model[2 * i] << 8 | model[2 * i + 1]);
        disk.SetWords(60, 2, sectors);
        disk.Identify = [](EFI_DISK_INFO_PROTOCOL* self, void* data, uint32_t* size) {
            const auto& fake = *static_cast<FakeDisk*>(self);
            CopyBytes({static_cast<uint8_t*>(data), *size}, BytesOf(fake.words));
            return fake.identify;
        };
        disk.WhichIde = [](EFI_DISK_INFO_PROTOCOL* self, uint32_t* channelOut, uint32_t* deviceOut) {
            const auto& fake = *static_cast<FakeDisk*>(self);
            *channelOut = fake.channel;
            *deviceOut = fake.device;
            return fake.whichIde;
        };
        // The PCI node names the controller that the disk hangs on; it goes on the same handle as
        // the disk info.
        disk.path.AppendNode(PciNode{route.function, route.device});
        EFI_HANDLE handle = InstallOnNewHandle(FakeDisk::kGuid, &disk);
        Install(handle, EFI_DEVICE_PATH_PROTOCOL::kGuid, const_cast<EFI_DEVICE_PATH_PROTOCOL*>(disk.path.Get()));
        return disk;
    }

    // Without their colour escapes.
    static std::vector<std::string> Lines() {
        BuildStorageList();
        std::vector<std::string> lines;
        for (size_t port = 0; port < kStoragePortCount; ++port) {
            std::string line = ToAscii(GetStorageText(port));
            // An escape runs from its ESC to the next "m", both included.
            for (size_t at; (at = line.find('\x1B')) != line.npos;) line.erase(at, line.find('m', at) + 1 - at);
            lines.push_back(line);
        }
        return lines;
    }

private:
    // A deque does not move its elements when it grows, so the installed protocol pointers and the
    // references handed out by AddDisk stay valid.
    std::deque<FakeDisk> disks_;
};

constexpr PciFunction kCpuSata{0, 17, 0};

TEST_F(StoragePortsTest, DisksOnTheProcessorShowModelAndCapacity) {
    FakeDisk& large = AddDisk(kCpuSata, 0, "Archive");
    // Bit 10 announces the 48-bit sector count in words 100 to 103, and 0x5000 in word 106 says
    // that words 117 and 118 give the sector size in words. So 488,378,646 sectors of 4096 bytes
    // make 2,000,398,934,016 bytes, cut to 2000.3GB.
    large.words[83] = 1 << 10;
    large.words[106] = 0x5000;
    large.SetWords(100, 4, 3'907'029'168 / 8);
    large.SetWords(117, 2, 2048);
    AddDisk(kCpuSata, 1, std::string(40, 'M'));
    // Bit 15 of word 0 marks a device that is not a plain ATA disk; it gets ATAPI in place of a
    // capacity.
    AddDisk(kCpuSata, 2, "Writer").words[0] = 0x8000;
    // Three disks must leave no trace: one whose identify call fails, one on a channel without a
    // line, and one on channel 3 of a different controller.
    AddDisk(kCpuSata, 3, "Not answering").identify = EFI_DEVICE_ERROR;
    AddDisk(kCpuSata, 5, "No line for it");
    AddDisk({0, 3, 0}, 3, "Another controller");

    EXPECT_EQ(Lines(),
              (std::vector<std::string>{"SATA6G_1: Archive (2000.3GB)", "SATA6G_2: N/A", "SATA6G_3: Writer ATAPI",
                                        "SATA6G_4: N/A", "M.2: " + std::string(40, 'M') + " (1.0GB)"}));

    // The disks are unchanged; only the processor id differs, and the port map no longer applies.
    board::SetExtendedProcessorInfo({.eax = 0x00660F51, .ebx = 0, .ecx = 0, .edx = 0});
    EXPECT_EQ(Lines()[0], "SATA6G_1: N/A");
}

TEST_F(StoragePortsTest, IdeModeExchangesTheMiddlePorts) {
    // Offset 0x0A is the PCI subclass, where 1 stands for IDE. Channel 1, the M.2 line in the test
    // above, now belongs to SATA6G_2, and the second device of channel 0 to SATA6G_3.
    hw::WriteMmio8(kCpuSata.Address(0x0A), 1);
    AddDisk(kCpuSata, 0, "Slave").device = 1;
    AddDisk(kCpuSata, 1, "Secondary");
    EXPECT_EQ(Lines()[1], "SATA6G_2: Secondary (1.0GB)");
    EXPECT_EQ(Lines()[2], "SATA6G_3: Slave (1.0GB)");
}

TEST_F(StoragePortsTest, ChipsetChannelsAreMappedAndStrayDisksSkipped) {
    constexpr PciFunction kLink{0, 1, 3};
    board::SetExtendedProcessorInfo({.eax = 0x00800F11, .ebx = 0x20000000, .ecx = 0, .edx = 0});
    ChipsetRecord chipset{{}, 7, {}, 0x43B11022};
    StorageInfoProtocol info{{}, &chipset};
    InstallOnNewHandle(info);
    // Offset 0x19 of a bridge holds its secondary bus number, which places the controller behind
    // the link on bus 3. Subclass 6 then marks it as SATA.
    hw::WriteMmio8(kLink.Address(0x19), 3);
    hw::WriteMmio8(PciFunction{3, 0, 1}.Address(0x0A), 6);

    AddDisk(kLink, 0, "First");
    // This one shares channel 0 with the first disk; as WhichIde fails for it, it must not replace
    // that disk's line.
    AddDisk(kLink, 0, "USB stick").whichIde = EFI_UNSUPPORTED;
    AddDisk(kLink, 8, "Beyond the map");
    AddDisk(kLink, 4, "Third");
    AddDisk(kLink, 2, "Socket");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"SATA6G_1: First (1.0GB)", "SATA6G_2: N/A", "SATA6G_3: Third (1.0GB)",
                                                 "SATA6G_4: N/A", "M.2: Socket (1.0GB)"}));

    // The protocol points to this record, so the new id takes effect at the next build.
    chipset.pciId = 0x12348086;
    EXPECT_EQ(Lines()[0], "SATA6G_1: N/A");
}

}  // namespace
