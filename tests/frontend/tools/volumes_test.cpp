#include "frontend/tools/volumes.h"

#include <gtest/gtest.h>

#include "tests/platform/platform.h"
#include "uefi/base/protocols.h"

namespace {

class VolumesTest : public testing::Test {
protected:
    VolumesTest() { platform::PowerOn(); }
};

TEST_F(VolumesTest, UsbVolumesHaveTheirOwnNumbersEvenAfterOneThatFails) {
    platform::AddSataDisk(0);
    platform::AddUsbDrive().files.failure = EFI_DEVICE_ERROR;
    platform::Drive& good = platform::AddUsbDrive();
    good.files.capacity = 7632ull << 20;
    static platform::FileSystem disc;
    static const DevicePath discPath = DevicePath::Of(good.handle).AppendNode(CdRomNode{});
    EFI_HANDLE discHandle = InstallOnNewHandle<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(disc);
    Install(discHandle, *const_cast<EFI_DEVICE_PATH_PROTOCOL*>(discPath.Get()));

    const VolumeList list = EnumerateVolumes();
    ASSERT_EQ(list.volumes.size(), 4u);
    ASSERT_EQ(list.usbVolumes.size(), 2u);
    EXPECT_EQ(list.volumes[2].displayText, u"fs2:\\ [7632 MB]");
    EXPECT_EQ(list.usbVolumes[0].displayText, u"fs1:\\");
    EXPECT_EQ(list.usbVolumes[1].displayText, u"fs1:\\ [USB 7632 MB]");
    EXPECT_EQ(list.usbVolumes[1].name, u"fs2:\\");
}

TEST_F(VolumesTest, PathsNameTheirVolumeAndFolder) {
    EXPECT_EQ(ParseVolumeIndex(u"fs12:\\x"), 12u);
    EXPECT_EQ(ParseVolumeIndex(u"fs:\\7"), 0u);
    EXPECT_EQ(ParseVolumeIndex(u"fs18446744073709551616:\\"), UINT64_MAX);
    EXPECT_EQ(EnterFolder(u"fs0:\\a\\b\\", u".."), u"fs0:\\a\\");
    EXPECT_EQ(EnterFolder(u"fs0:\\", u".."), u"fs0:\\");
}

TEST_F(VolumesTest, AListingKeepsFoldersAndMatchingFiles) {
    platform::FileSystem& files = platform::AddUsbDrive().files;
    for (const auto* name : {u"A.CAP", u"c.Cap", u"x.cap.bak", u"sub\\d"})
        files.AddFile(u"in\\" + std::u16string{name}, {});
    std::u16string names;
    const auto listing = ListDirectory(EnumerateVolumes(), u"fs0:\\in\\", {u".cap", u".CAP"});
    for (const DirectoryEntry& entry : listing.value()) names += entry.name + (entry.isFolder ? u"\\ " : u" ");
    EXPECT_EQ(names, u"..\\ A.CAP x.cap.bak sub\\ ");
    EXPECT_FALSE(ListDirectory(EnumerateVolumes(), u"fs1:\\", {}));
    EXPECT_EQ(files.openFiles, 0);
}

}  // namespace
