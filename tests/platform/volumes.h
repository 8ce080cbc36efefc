// Firmware volumes in the FFS2 format, the DXE services that publish and dispatch them, and the hand-off blocks.
// Dispatch starts every driver file once and reads no dependency expression; sections are not unpacked.
#pragma once

#include <vector>

#include "uefi/base/bytes.h"
#include "uefi/firmware_volume.h"
#include "uefi/hob.h"

namespace platform {

struct VolumeSection {
    EFI_SECTION_TYPE type;
    Bytes data;
};

struct VolumeFile {
    EFI_GUID name;
    EFI_FV_FILETYPE type;
    std::vector<VolumeSection> sections;
};

Bytes BuildVolume(const std::vector<VolumeFile>& files);
/// Publishes a volume of the files, without dispatching it.
EFI_HANDLE AddVolume(const std::vector<VolumeFile>& files);

void SetBootMode(EFI_BOOT_MODE mode);
/// Announces a copy of the capsule in a hand-off block.
void AddCapsule(ByteView capsule);

}  // namespace platform
