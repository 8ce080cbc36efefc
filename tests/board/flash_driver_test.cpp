// The flash driver of the board's images, called as the updater calls it.
#include "board/flash/flash_driver.h"

#include <gtest/gtest.h>

#include "board/flash/flash_disk.h"
#include "tests/platform/platform.h"
#include "uefi/base/protocols.h"
#include "uefi/vendor/flash.h"

namespace {

constexpr size_t kSectorSize = 64 * 1024;
constexpr uint16_t kImageOffset = 4096;

Bytes CapsuleOf(ByteView volume) {
    ByteWriter capsule;
    capsule.Guid(kUpdateCapsuleGuid).U32(kImageOffset).U32(0).U32(kImageOffset + volume.size()).U16(kImageOffset);
    return capsule.Align(kImageOffset).Append(volume).Take();
}

Bytes VolumeOfLength(ByteView volume, uint64_t length) {
    Bytes changed = ToBytes(volume);
    WriteAt<uint64_t>(changed, offsetof(EFI_FIRMWARE_VOLUME_HEADER, FvLength), length);
    return changed;
}

/// Padded to whole blocks of the volume's own size, as the board's volumes are.
Bytes WholeVolume() {
    constexpr size_t kVolumeBlock = 4096;
    Bytes volume = platform::BuildVolume({{EFI_GUID{1}, EFI_FV_FILETYPE_RAW, {{EFI_SECTION_RAW, Bytes(150'000, 7)}}}});
    volume.resize(AlignUp(volume.size(), kVolumeBlock), 0xFF);
    return VolumeOfLength(volume, volume.size());
}

struct PoweredOn {
    PoweredOn() { platform::PowerOn(); }
};

class FlashDriver : public testing::Test, private PoweredOn {
protected:
    FlashDriver() {
        board::PublishBoardModel();
        EXPECT_EQ(board::FlashDriverMain(nullptr, gST), EFI_SUCCESS);
    }

    static const VEXA_FLASH_PROTOCOL& Driver() { return *Locate<VEXA_FLASH_PROTOCOL>(); }

    static constexpr auto kNoProgress = [] {};
    platform::Drive& flash = platform::AddRawDisk(board::kFlashDiskSlot, Bytes(4 * kSectorSize, 0xFF));
    const Bytes volume = WholeVolume();
};

TEST_F(FlashDriver, ProgramsOnlyAWholeVolumeThatLiesInsideTheCapsule) {
    const Bytes before = flash.blocks;
    const std::pair<Bytes, const char*> refused[] = {
        {volume, "without a capsule header, its length is unknown"},
        {CapsuleOf(VolumeOfLength(volume, volume.size() + 1)), "past the end"},
        {CapsuleOf(VolumeOfLength(volume, 2 * kSectorSize + 100)), "not whole blocks"},
        {CapsuleOf(VolumeOfLength(volume, 0)), "shorter than its own header"},
    };
    for (const auto& [image, fault] : refused) {
        EXPECT_NE(Driver().Check(image.data(), kNoProgress, VEXA_FLASH_PROTOCOL::kUpdateMode), 0u) << fault;
        EXPECT_NE(Driver().Flash(image.data(), kNoProgress, VEXA_FLASH_PROTOCOL::kUpdateMode), 0u) << fault;
        EXPECT_EQ(flash.blocks, before) << fault;
    }

    const Bytes good = CapsuleOf(volume);
    EXPECT_EQ(Driver().Check(good.data(), kNoProgress, VEXA_FLASH_PROTOCOL::kUpdateMode), 0u);
    EXPECT_EQ(Driver().Flash(good.data(), kNoProgress, VEXA_FLASH_PROTOCOL::kUpdateMode), 0u);
    EXPECT_TRUE(SameBytes(ByteView{flash.blocks}.first(volume.size()), volume));
}

TEST_F(FlashDriver, WritesTheSectorWithTheVolumeHeaderLast) {
    // What each progress report finds in the first sector.
    static std::vector<bool> headerWritten;
    static const auto* test = this;
    const auto progress = [] {
        headerWritten.push_back(
            SameBytes(ByteView{test->flash.blocks}.first(kSectorSize), ByteView{test->volume}.first(kSectorSize)));
    };
    const Bytes good = CapsuleOf(volume);
    EXPECT_EQ(Driver().Flash(good.data(), progress, VEXA_FLASH_PROTOCOL::kUpdateMode), 0u);
    EXPECT_EQ(headerWritten, (std::vector<bool>{false, false, true}));
}

}  // namespace
