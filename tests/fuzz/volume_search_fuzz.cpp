// Firmware images: their signature, and the search for a section in the image and in the same bytes as a section
// stream.
#include "tests/platform/platform.h"
#include "uefi/base/protocols.h"
#include "uefi/protocol/decompress.h"
#include "update/image/signature.h"
#include "update/image/volume_search.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static EFI_DECOMPRESS_PROTOCOL refusing{.GetInfo = [](auto...) { return EFI_INVALID_PARAMETER; }};
    static const bool prepared = (platform::PowerOn(), InstallOnNewHandle(refusing));
    const ByteView input{data, size};
    IsImageTrusted(input, ImageOrigin::Download);

    VolumeSearch search;
    ByteView found;
    search.Ffs_FindSection(input, EFI_GUID{}, EFI_SECTION_PE32, found);
    search.Ffs_FindSection(input, EFI_SECTION_PE32, found);
    return prepared && ToBytes(found).size() == found.size() ? 0 : -1;
}
