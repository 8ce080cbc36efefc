#include "board/flash/torn_files.h"

#include <algorithm>
#include <numeric>

#include "uefi/firmware_volume.h"

namespace board {
namespace {

constexpr size_t kFileAlignment = 8;
constexpr uint8_t kErasedByte = 0xFF;
constexpr uint8_t kNoDataChecksum = 0xAA;
// The high byte of IntegrityCheck, and the header's last byte.
constexpr size_t kDataChecksumOffset = offsetof(EFI_FFS_FILE_HEADER, IntegrityCheck) + 1;
constexpr size_t kStateOffset = sizeof(EFI_FFS_FILE_HEADER) - 1;

uint8_t Sum(ByteView bytes) { return static_cast<uint8_t>(std::accumulate(bytes.begin(), bytes.end(), 0u)); }

// The header's own checksum takes the state and the data's checksum as zero.
bool IsHeaderWhole(ByteView header) {
    return static_cast<uint8_t>(Sum(header) - header[kStateOffset] - header[kDataChecksumOffset]) == 0;
}

bool IsDataWhole(const EFI_FFS_FILE_HEADER& file, ByteView data) {
    const auto dataChecksum = static_cast<uint8_t>(file.IntegrityCheck >> 8);
    if (!(file.Attributes & FFS_ATTRIB_CHECKSUM)) return dataChecksum == kNoDataChecksum;
    return static_cast<uint8_t>(Sum(data) + dataChecksum) == 0;
}

}  // namespace

VolumeCondition SetAsideTornFiles(MutableByteView volume) {
    const auto header = ReadAt<EFI_FIRMWARE_VOLUME_HEADER>(volume);
    if (!header || header->HeaderLength > volume.size()) return VolumeCondition::DriverTorn;
    VolumeCondition condition = VolumeCondition::Whole;
    bool driverFound = false;
    for (size_t offset = AlignUp(header->HeaderLength, kFileAlignment); offset < volume.size();) {
        const MutableByteView rest = volume.subspan(offset);
        const auto file = ReadAt<EFI_FFS_FILE_HEADER>(rest);
        if (!file || std::ranges::all_of(rest.first(sizeof *file), [](uint8_t byte) { return byte == kErasedByte; })) {
            break;  // The free space after the last file.
        }
        const auto data = Slice(ByteView{rest}, sizeof *file, size_t{file->Size} - sizeof *file);
        // A large file, or a header of which part is of the other image: the files after it cannot be found.
        if ((file->Attributes & FFS_ATTRIB_LARGE_FILE) || file->Size < sizeof *file || !data ||
            !IsHeaderWhole(rest.first(sizeof *file))) {
            std::ranges::fill(rest, kErasedByte);
            return driverFound ? VolumeCondition::DataTorn : VolumeCondition::DriverTorn;
        }
        if (IsDataWhole(*file, *data)) {
            driverFound = driverFound || file->Type == EFI_FV_FILETYPE_DRIVER;
        } else {
            if (file->Type == EFI_FV_FILETYPE_DRIVER) return VolumeCondition::DriverTorn;
            // With an erase polarity of one, a state bit is set by clearing it.
            rest[kStateOffset] &= static_cast<uint8_t>(~EFI_FILE_DELETED);
            condition = VolumeCondition::DataTorn;
        }
        offset = AlignUp(offset + file->Size, kFileAlignment);
    }
    return condition;
}

}  // namespace board
