#include "update/net/zip.h"

#include <zlib.h>

#include <algorithm>

#include "uefi/base/pool.h"
#include "uefi/base/text.h"
#include "update/net/trace.h"

namespace {

constexpr uint16_t kMethodStored = 0;
constexpr uint16_t kSizesFollowTheData = 0x0008;
constexpr size_t kMaximumMemberSize = 64 << 20;

#pragma pack(push, 1)
struct LocalFileHeader {
    uint32_t signature;
    uint16_t versionNeeded;
    uint16_t flags;
    uint16_t method;
    uint16_t time;
    uint16_t date;
    uint32_t crc;
    uint32_t compressedSize;
    uint32_t size;
    uint16_t nameLength;
    uint16_t extraLength;
};
#pragma pack(pop)
static_assert(sizeof(LocalFileHeader) == 30);

std::u16string PlainFileName(ByteView stored) {
    const std::string path{stored.begin(), stored.end()};
    const std::string name = path.substr(path.find_last_of("/\\") + 1);
    const bool plain = std::ranges::all_of(
        name, [](char c) { return c >= ' ' && c <= '~' && std::string_view{":*?\"<>|"}.find(c) == std::string::npos; });
    return plain && name.find_first_not_of(". ") != name.npos ? ToUcs2(name) : u"";
}

/// Returns the count produced. The checksum decides whether the data is right.
size_t Inflate(ByteView compressed, MutableByteView output) {
    z_stream stream{};
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return 0;
    stream.next_in = compressed.data();
    stream.avail_in = static_cast<uInt>(compressed.size());
    stream.next_out = output.data();
    stream.avail_out = static_cast<uInt>(output.size());
    inflate(&stream, Z_FINISH);
    inflateEnd(&stream);
    return output.size() - stream.avail_out;
}

}  // namespace

EFI_STATUS Unzip_ROM(ByteView archive, ZipMember& member) {
    Trace("Unzip ROM \n");
    ByteReader in{archive};
    const auto header = in.Read<LocalFileHeader>();
    const ByteView name = in.Bytes(header.nameLength);
    in.Skip(header.extraLength);
    const ByteView packed = in.Bytes(header.compressedSize);
    if (!in.Ok()) return EFI_VOLUME_CORRUPTED;
    if ((header.flags & kSizesFollowTheData) || header.size == 0 || header.size > kMaximumMemberSize) {
        return EFI_UNSUPPORTED;
    }
    Trace(" read Zip File C8outFileName = %a\n", AsciiField(name));
    auto data = TryAllocateBytes(header.size);
    if (!data) return EFI_OUT_OF_RESOURCES;
    Trace("puff \n");
    data->resize(header.method == kMethodStored ? CopyBytes(*data, packed) : Inflate(packed, *data));
    Trace("puff2 \n");

    uint32_t crc = 0;
    if (EFI_ERROR(gBS->CalculateCrc32(data->data(), data->size(), &crc)) || crc != header.crc) {
        Trace("Check CRC32 error: %x != %x\n", uint32_t{header.crc}, crc);
        return EFI_CRC_ERROR;
    }
    member = {PlainFileName(name), std::move(*data)};
    Trace("Check CRC32 ok!!\nUnzip ROM2 \n");
    ByteReader start{member.data};
    const uint64_t firstWord = start.U64();
    start.Skip(sizeof firstWord);
    Trace("Unzip outputBuffer = %lx, 10h = %lx\n", firstWord, start.U64());
    Trace("Unzip outputBufferSize = %x, HTTPptr->RomSize = %d\n", uint32_t{header.size}, member.data.size());
    Trace("HTTPptr->outFileName = %s, outFileName = %s\n", member.name, AsciiField(name));
    return EFI_SUCCESS;
}
