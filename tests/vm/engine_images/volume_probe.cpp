// Runs the volume search with the platform's own decoders: over the stock firmware's flash image, and over a section in
// the UEFI compression format.
#include "board/platform/debug_log.h"
#include "uefi/base/format.h"
#include "uefi/hardware.h"
#include "uefi/system_table.h"
#include "update/image/volume_search.h"

namespace {

// The stock firmware keeps its early phase in an LZMA-packed volume inside a file of its flash image.
constexpr EFI_GUID kPackedVolumes = "9E21FD93-9C72-4C15-8C4B-E77F1DB2D792"_guid;
constexpr EFI_GUID kEarlyCore = "52C05B14-0B98-496C-BC3B-04B50211D680"_guid;
constexpr uint8_t kLzma = 2;
constexpr size_t kFlashSize = 4 << 20;
constexpr uintptr_t kFlashEnd = uintptr_t{1} << 32;

/// One block (UEFI specification, chapter 19) whose Huffman codes are the bytes themselves.
Bytes Compress(ByteView data) {
    std::vector<bool> bits;
    const auto put = [&bits](size_t value, int width) {
        while (width-- > 0) bits.push_back(value >> width & 1);
    };
    put(data.size(), 16);
    put(0, 5), put(8 + 2, 5);  // Every code is 8 bits long,
    put(256, 9);               // for all 256 bytes,
    put(0, 4), put(0, 4);      // and there are no back references.
    for (const uint8_t byte : data) put(byte, 8);

    Bytes packed(AlignUp(bits.size(), 8) / 8);
    for (size_t i = 0; i < bits.size(); ++i) packed[i / 8] |= bits[i] << (7 - i % 8);
    return ByteWriter{}.U32(packed.size()).U32(data.size()).Append(packed).Take();
}

Bytes Section(EFI_SECTION_TYPE type, ByteView data) {
    return ByteWriter{}.U32(type << 24 | (sizeof(EFI_COMMON_SECTION_HEADER) + data.size())).Append(data).Take();
}

/// Once through the platform's extractor, and once with the same stream in a section for our own decoder.
bool FindsAStockFile() {
    const ByteView flash = ViewBytes(reinterpret_cast<const void*>(kFlashEnd - kFlashSize), kFlashSize);
    VolumeSearch search;
    ByteView extracted, packed, volume, decoded;
    search.Ffs_FindSection(flash, kEarlyCore, EFI_SECTION_PE32, extracted);

    search.Ffs_FindSection(flash, kPackedVolumes, EFI_SECTION_GUID_DEFINED, packed);
    ByteReader in{packed};
    in.Skip(sizeof(EFI_GUID_DEFINED_SECTION) - sizeof(EFI_COMMON_SECTION_HEADER));
    const Bytes section = Section(EFI_SECTION_COMPRESSION, ByteWriter{}.U32(0).U8(kLzma).Append(in.Rest()).View());
    search.Ffs_FindSection(section, EFI_SECTION_FIRMWARE_VOLUME_IMAGE, volume);
    search.Ffs_FindSection(volume, kEarlyCore, EFI_SECTION_PE32, decoded);
    board::Log(Format("extracted %d bytes, decoded %d", extracted.size(), decoded.size()));
    return ByteReader{decoded}.Ascii() == "MZ" && SameBytes(extracted, decoded);
}

bool FindsACompressedSection() {
    const Bytes inner = Section(EFI_SECTION_RAW, BytesOf("packed"));
    const Bytes outer =
        Section(EFI_SECTION_COMPRESSION,
                ByteWriter{}.U32(inner.size()).U8(EFI_STANDARD_COMPRESSION).Append(Compress(inner)).View());
    VolumeSearch search;
    ByteView found;
    return !EFI_ERROR(search.Ffs_FindSection(outer, EFI_SECTION_RAW, found)) && SameBytes(found, BytesOf("packed"));
}

}  // namespace

EFI_STATUS TestImageMain(EFI_HANDLE, EFI_SYSTEM_TABLE*) {
    board::Log(Format("stock file %d, compressed section %d, done", FindsAStockFile(), FindsACompressedSection()));
    hw::Halt();
}
