// What a drive answers to ATA IDENTIFY DEVICE.
#pragma once

#include <array>

#include "uefi/base/text.h"
#include "uefi/protocol/disk_info.h"

class AtaIdentity {
public:
    static std::optional<AtaIdentity> Of(EFI_DISK_INFO_PROTOCOL& disk) {
        AtaIdentity identity;
        uint32_t size = sizeof identity.bytes_;
        if (EFI_ERROR(disk.Identify(&disk, identity.bytes_.data(), &size))) return std::nullopt;
        return identity;
    }

    bool IsAtapi() const { return Words(kConfiguration) & kAtapi; }

    std::string Model() const {
        Bytes swapped(2 * kModelWords);
        for (size_t i = 0; i < swapped.size(); ++i) swapped[i] = bytes_[2 * kModel + (i ^ 1)];
        std::string model = AsciiField(swapped);
        model.erase(model.find_last_not_of(' ') + 1);
        return model;
    }

    uint64_t Capacity() const {
        if (!(Words(kCommandSets) & kHas48BitAddresses)) return Words(kSectors28, 2) * kUsualSectorSize;
        const bool longSectors = (Words(kSectorLayout) & kSectorLayoutMask) == kValidWithLongSectors;
        return Words(kSectors48, 4) * (longSectors ? 2 * Words(kWordsPerSector, 2) : kUsualSectorSize);
    }

private:
    static constexpr size_t kConfiguration = 0, kModel = 27, kModelWords = 20, kSectors28 = 60, kCommandSets = 83;
    static constexpr size_t kSectors48 = 100, kSectorLayout = 106, kWordsPerSector = 117;
    static constexpr uint16_t kAtapi = 0x8000, kHas48BitAddresses = 0x0400;
    static constexpr uint16_t kSectorLayoutMask = 0xD000, kValidWithLongSectors = 0x5000;
    static constexpr uint64_t kUsualSectorSize = 512;

    uint64_t Words(size_t first, size_t count = 1) const {
        return LoadLittleEndian(ByteView{bytes_}.subspan(2 * first, 2 * count));
    }

    std::array<uint8_t, 512> bytes_{};
};
