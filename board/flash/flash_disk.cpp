#include "board/flash/flash_disk.h"

#include "uefi/base/device_path.h"
#include "uefi/base/pool.h"
#include "uefi/base/protocols.h"
#include "uefi/firmware_volume.h"

namespace board {
namespace {

std::optional<Bytes> ReadStart(EFI_BLOCK_IO_PROTOCOL& disk, size_t size) {
    auto bytes = TryAllocateBytes(AlignUp(size, disk.Media->BlockSize));
    if (!bytes || EFI_ERROR(disk.ReadBlocks(&disk, disk.Media->MediaId, 0, bytes->size(), bytes->data()))) {
        return std::nullopt;
    }
    bytes->resize(size);
    return bytes;
}

}  // namespace

EFI_BLOCK_IO_PROTOCOL* FindFlashDisk() {
    for (EFI_HANDLE handle : HandlesWith<EFI_BLOCK_IO_PROTOCOL>()) {
        auto* disk = ProtocolOn<EFI_BLOCK_IO_PROTOCOL>(handle);
        const auto slot = DevicePath::Of(handle).Find<PciNode>();
        if (slot && SameBytes(BytesOf(*slot), BytesOf(kFlashDiskSlot)) && !disk->Media->LogicalPartition) return disk;
    }
    return nullptr;
}

const char* ReadFlashVolume(Bytes& volume) {
    EFI_BLOCK_IO_PROTOCOL* disk = FindFlashDisk();
    if (!disk) return "there is no flash disk";
    const auto start = ReadStart(*disk, sizeof(EFI_FIRMWARE_VOLUME_HEADER));
    const auto header = start ? ReadAt<EFI_FIRMWARE_VOLUME_HEADER>(*start) : std::nullopt;
    if (!header || header->Signature != EFI_FVH_SIGNATURE || header->FvLength < sizeof *header) {
        return "the flash disk holds no firmware volume";
    }
    if (header->FvLength > (disk->Media->LastBlock + 1) * disk->Media->BlockSize) {
        return "the firmware volume is truncated";
    }
    auto whole = ReadStart(*disk, header->FvLength);
    if (!whole) return "the flash disk cannot be read";
    volume = std::move(*whole);
    return nullptr;
}

}  // namespace board
