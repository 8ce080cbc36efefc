// Finding a file and its sections in a firmware image that nobody has vouched for (PI specification, volume 3).
#pragma once

#include <deque>
#include <optional>

#include "uefi/base/bytes.h"
#include "uefi/firmware_volume.h"

/// Whether a firmware volume starts at one of the places where the search looks for one.
bool HoldsFirmwareVolume(ByteView image);

/// What it finds points into the image, or into unpacked data that lives as long as this object.
class VolumeSearch {
public:
    struct File {
        EFI_FV_FILETYPE type;
        ByteView data;
    };

    /// Looks at volumes that start at multiples of 4096 bytes, and at the volumes nested in them.
    EFI_STATUS Ffs_FindFile(ByteView image, const EFI_GUID& name, File& file);

    /// The data of the file's first section of the type, looking inside compressed and GUID-defined sections.
    EFI_STATUS Ffs_FindSection(ByteView image, const EFI_GUID& file, EFI_SECTION_TYPE type, ByteView& data);
    /// The same for a stream of sections.
    EFI_STATUS Ffs_FindSection(ByteView stream, EFI_SECTION_TYPE type, ByteView& data);

private:
    class Descent;
    struct Section;

    EFI_STATUS FindInVolume(ByteView volume, const EFI_GUID& name, File& file);
    EFI_STATUS Ffs_DecompressSection(const Section& section, EFI_SECTION_TYPE type, ByteView& data);
    /// Nothing when no driver can open the section.
    std::optional<ByteView> Extract(const Section& section);
    EFI_STATUS UnpackStandard(ByteView packed, ByteView& unpacked);
    EFI_STATUS UnpackLzma(ByteView packed, ByteView& unpacked);
    std::optional<MutableByteView> Allocate(uint64_t size);

    std::deque<Bytes> buffers_;
    size_t allocated_ = 0;
    unsigned depth_ = 0;
};
