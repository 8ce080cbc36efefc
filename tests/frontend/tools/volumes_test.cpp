/*
 * Checks how file system volumes are listed, labelled and sized, and how paths on them are parsed
 * and folders read. Each test powers on a fresh platform and adds its drives before it calls
 * EnumerateVolumes, because the order of adding decides the fs numbers that it expects.
 */
#include "frontend/tools/volumes.h"

#include <gtest/gtest.h>

#include "engine/boot/options/disks.h"
#include "tests/platform/platform.h"
#include "uefi/base/protocols.h"
#include "uefi/protocol/block_io.h"

namespace {

class VolumesTest : public testing::Test {
protected:
    VolumesTest() { platform::PowerOn(); }

    // LastBlock is the address of the last block, not a count, hence the 1 taken off: 64 MiB in
    // blocks of 512 bytes would give 131,071. The size must be at least one block, or the
    // subtraction wraps.
    static void SetDriveSize(const platform::Drive& drive, uint64_t bytes) {
        EFI_BLOCK_IO_MEDIA& media = *ProtocolOn<EFI_BLOCK_IO_PROTOCOL>(drive.handle)->Media;
        media.LastBlock = bytes / media.BlockSize - 1;
    }
};

TEST_F(VolumesTest, UsbVolumesHaveTheirOwnNumbersEvenAfterOneThatFails) {
    platform::AddSataDisk(0);
    platform::AddUsbDrive().files.failure = EFI_DEVICE_ERROR;
    platform::Drive& good = platform::AddUsbDrive();
    SetDriveSize(good, 7'632'000'000);
    // Static, so that the interfaces installed on the new handle outlive the test body.
    static platform::FileSystem disc;
    disc.capacity = 650'000'000;
    static const DevicePath discPath = DevicePath::Of(good.handle).AppendNode(CdRomNode{});
    EFI_HANDLE discHandle = InstallOnNewHandle<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(disc);
    Install(discHandle, *const_cast<EFI_DEVICE_PATH_PROTOCOL*>(discPath.Get()));

    // The good USB drive is fs2 among all volumes but second among the USB ones, so its label
    // there says fs1 while its name stays fs2. The failing drive keeps its place in both lists,
    // without a size.
    const VolumeList list = EnumerateVolumes();
    ASSERT_EQ(list.volumes.size(), 4u);
    ASSERT_EQ(list.usbVolumes.size(), 2u);
    EXPECT_EQ(list.volumes[2].displayText, u"fs2:\\ [7632 MB]");
    EXPECT_EQ(list.volumes[3].displayText, u"fs3:\\ [650 MB]") << "without a drive, the volume's own size";
    EXPECT_EQ(list.usbVolumes[0].displayText, u"fs1:\\");
    EXPECT_EQ(list.usbVolumes[1].displayText, u"fs1:\\ [USB 7632 MB]");
    EXPECT_EQ(list.usbVolumes[1].name, u"fs2:\\");
}

TEST_F(VolumesTest, ADriveHasTheSizeThatTheBootListGivesIt) {
    platform::Drive& drive = platform::AddUsbDrive();
    // 64 << 20 is 67,108,864 bytes, shown as 67 decimal megabytes; the capacity set next would
    // give about 64.
    SetDriveSize(drive, 64ull << 20);
    drive.files.capacity = 61ull << 20;  // What is left for files, which is not the drive's size.
    const VolumeList list = EnumerateVolumes();
    EXPECT_EQ(GetDriveSizeText(DevicePath::Of(drive.partition)), u" (67MB) ");
    EXPECT_EQ(list.volumes[0].displayText, u"fs0:\\ [67 MB]");
    EXPECT_EQ(list.usbVolumes[0].displayText, u"fs0:\\ [USB 67 MB]");
}

TEST_F(VolumesTest, PathsNameTheirVolumeAndFolder) {
    EXPECT_EQ(ParseVolumeIndex(u"fs12:\\x"), 12u);
    // Without digits right after "fs" the index is 0, the same as for fs0; a number beyond 64
    // bits, here 2^64, stops at the maximum.
    EXPECT_EQ(ParseVolumeIndex(u"fs:\\7"), 0u);
    EXPECT_EQ(ParseVolumeIndex(u"fs18446744073709551616:\\"), UINT64_MAX);
    EXPECT_EQ(EnterFolder(u"fs0:\\a\\b\\", u".."), u"fs0:\\a\\");
    EXPECT_EQ(EnterFolder(u"fs0:\\", u".."), u"fs0:\\");
}

TEST_F(VolumesTest, AListingKeepsFoldersAndMatchingFiles) {
    platform::FileSystem& files = platform::AddUsbDrive().files;
    for (const auto* name : {u"A.CAP", u"c.Cap", u"x.cap.CMO", u"x.cap.bak", u"b.cap", u"sub\\d"})
        files.AddFile(u"in\\" + std::u16string{name}, {});
    std::u16string names;
    // Extensions match by exact case and only at the end of the name, which drops c.Cap and
    // x.cap.bak. Folders pass whatever the filter.
    const auto listing = ListDirectory(EnumerateVolumes(), u"fs0:\\in\\", {u".cap", u".CAP"});
    for (const DirectoryEntry& entry : listing.value()) names += entry.name + (entry.isFolder ? u"\\ " : u" ");
    EXPECT_EQ(names, u"..\\ A.CAP b.cap sub\\ ");
    EXPECT_FALSE(ListDirectory(EnumerateVolumes(), u"fs1:\\", {}));
    EXPECT_EQ(files.openFiles, 0);
}

}  // namespace
