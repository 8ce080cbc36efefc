#include "board/flash/flash_driver.h"

#include <algorithm>

#include "board/flash/flash_disk.h"
#include "uefi/base/event.h"
#include "uefi/base/format.h"
#include "uefi/base/protocols.h"
#include "uefi/base/report.h"
#include "uefi/base/text.h"
#include "uefi/build_settings.h"
#include "uefi/firmware_volume.h"
#include "uefi/vendor/flash.h"

namespace board {
namespace {

constexpr uint32_t kAccepted = 0, kFailed = 1;
constexpr size_t kSectorSize = 64 * 1024;
// What erasing a sector of a real chip takes.
constexpr size_t kEraseTimeMs = 60;

uint32_t gOptionWord;
volatile uint32_t gSectorsLeft;
FLASH_DATA_BLOCK gDataBlock{.OptionWord = &gOptionWord, .ProgressCounter = &gSectorsLeft, .ErrorText = ""};

uint32_t Fail(const char* reason) {
    gDataBlock.ErrorText = reason;
    return kFailed;
}

/// The image comes without a length, so only a capsule can be bounded: by the size that its header states, which the
/// updater holds to the bytes that it read. The volume to program must lie within that.
std::optional<ByteView> VolumeOf(const void* image) {
    const auto capsule = *ReadAt<UpdateCapsuleHeader>(ViewBytes(image, sizeof(UpdateCapsuleHeader)));
    if (capsule.CapsuleGuid != kUpdateCapsuleGuid) return std::nullopt;
    const ByteView whole = ViewBytes(image, capsule.CapsuleImageSize);
    const auto volume = ReadAt<EFI_FIRMWARE_VOLUME_HEADER>(whole, capsule.ImageOffset);
    // A volume shorter than its own header would be flashed as nothing and reported as written.
    if (!volume || volume->Signature != EFI_FVH_SIGNATURE || volume->FvLength < sizeof *volume) return std::nullopt;
    return Slice(whole, capsule.ImageOffset, volume->FvLength);
}

uint32_t Check(const void* image, void (*)(), uint32_t) {
    const auto volume = VolumeOf(image);
    const EFI_BLOCK_IO_PROTOCOL* disk = FindFlashDisk();
    // Without a model that the firmware itself published, no image can be shown to be this board's.
    const auto model = ReadFirmwareOnlyVariable(kBoardModelVariable);
    if (!model || AsciiField(*model) != gDataBlock.ModelText) {
        return Fail("The image is for another board.");
    }
    if (!volume) return Fail("The image holds no volume within its length.");
    // A part of a block could not be written, and the chip would be left half programmed.
    if (!disk || volume->size() > (disk->Media->LastBlock + 1) * disk->Media->BlockSize ||
        volume->size() % disk->Media->BlockSize != 0) {
        return Fail("The image does not fit the flash chip.");
    }
    gSectorsLeft = static_cast<uint32_t>(AlignUp(volume->size(), kSectorSize) / kSectorSize);
    return kAccepted;
}

bool ProgramSector(EFI_BLOCK_IO_PROTOCOL& disk, size_t offset, ByteView data) {
    const EFI_BLOCK_IO_MEDIA& media = *disk.Media;
    const uint64_t block = offset / media.BlockSize;
    Bytes written(data.size());
    StallMilliseconds(kEraseTimeMs);
    return !EFI_ERROR(disk.WriteBlocks(&disk, media.MediaId, block, data.size(), data.data())) &&
           !EFI_ERROR(disk.FlushBlocks(&disk)) &&
           !EFI_ERROR(disk.ReadBlocks(&disk, media.MediaId, block, written.size(), written.data())) &&
           SameBytes(written, data);
}

uint32_t Flash(const void* image, void (*progress)(), uint32_t mode) {
    if (Check(image, nullptr, mode) != kAccepted) return kFailed;
    EFI_BLOCK_IO_PROTOCOL& disk = *FindFlashDisk();
    const ByteView volume = *VolumeOf(image);
    // From the last sector to the first. The first holds the volume's header, which names the image and its length:
    // a flash cut off before it leaves the old header in place, and no new image that seems whole. The drivers' files
    // come first in the volume, so they stay whole while the pictures and fonts behind them are written.
    const size_t sectors = AlignUp(volume.size(), kSectorSize) / kSectorSize;
    for (size_t index = sectors; index-- > 0;) {
        const size_t offset = index * kSectorSize;
        const ByteView sector = volume.subspan(offset, std::min(kSectorSize, volume.size() - offset));
        if (!ProgramSector(disk, offset, sector)) return Fail("The flash chip cannot be written.");
        gSectorsLeft = gSectorsLeft - 1;
        progress();
    }
    return kAccepted;
}

VEXA_FLASH_PROTOCOL gFlash{.DataBlock = &gDataBlock, .Flash = Flash, .Check = Check};

}  // namespace

void PublishBoardModel() {
    const EFI_STATUS status =
        WriteFirmwareOnlyVariable(kBoardModelVariable, ByteWriter{}.Ascii(gBuildSettings.boardModel).View());
    // The flash driver then finds no model and refuses every image, which is the safe side.
    if (EFI_ERROR(status)) ReportDebugText(Format("the board model could not be published (%r)\n", status));
}

EFI_STATUS FlashDriverMain(EFI_HANDLE image, EFI_SYSTEM_TABLE*) {
    gDataBlock.VersionPart1 = gBuildSettings.versionPart1;
    gDataBlock.VersionPart2 = gBuildSettings.versionPart2;
    gDataBlock.DateText = gBuildSettings.releaseDate;
    gDataBlock.ModelText = gBuildSettings.boardModel;
    ReportDebugText(std::string{"flash driver "} + gDataBlock.VersionPart1 + gDataBlock.VersionPart2 + " started\n");
    return Install(image, gFlash);
}

}  // namespace board
