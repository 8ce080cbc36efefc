#include "update/image/volume_search.h"

#include <lzma_decoder.h>

#include <algorithm>
#include <cstdlib>

#include "uefi/base/pool.h"
#include "uefi/base/protocols.h"
#include "uefi/protocol/decompress.h"
#include "uefi/protocol/section_extraction.h"

namespace {

constexpr size_t kVolumeAlignment = 4096;
constexpr uint8_t kErasedState = 0xFF;
constexpr unsigned kMaximumDepth = 16;
constexpr size_t kMaximumUnpacked = 64 << 20;

std::optional<EFI_FIRMWARE_VOLUME_HEADER> VolumeHeaderAt(ByteView image, size_t offset) {
    const auto header = ReadAt<EFI_FIRMWARE_VOLUME_HEADER>(image, offset);
    return header && header->Signature == EFI_FVH_SIGNATURE ? header : std::nullopt;
}

size_t FirstFileOffset(ByteView volume) {
    const auto header = *ReadAt<EFI_FIRMWARE_VOLUME_HEADER>(volume);
    if (header.ExtHeaderOffset == 0) return header.HeaderLength;
    const auto extension = ReadAt<EFI_FIRMWARE_VOLUME_EXT_HEADER>(volume, header.ExtHeaderOffset);
    if (!extension) return volume.size();
    return AlignUp(size_t{header.ExtHeaderOffset} + extension->ExtHeaderSize, kFirmwareFileAlignment);
}

/// The rest of a file or section of the given whole size, whose header has just been read from `start`.
std::optional<ByteView> ReadBody(ByteReader& in, size_t start, uint64_t size, size_t alignment) {
    const size_t headerSize = in.Position() - start;
    if (!in.Ok() || size < headerSize) return std::nullopt;
    const ByteView body = in.Bytes(size - headerSize);
    if (!in.Ok()) return std::nullopt;
    in.Skip(std::min<size_t>(AlignUp(size, alignment) - size, in.Remaining()));
    return body;
}

}  // namespace

/// Counts one level of nesting for as long as it lives.
class VolumeSearch::Descent {
public:
    explicit Descent(VolumeSearch& search) : depth_(++search.depth_) {}
    ~Descent() { --depth_; }
    bool TooDeep() const { return depth_ > kMaximumDepth; }

private:
    unsigned& depth_;
};

struct VolumeSearch::Section {
    static std::optional<Section> Read(ByteView stream, ByteReader& in) {
        const size_t start = in.Position();
        const auto header = in.Read<EFI_COMMON_SECTION_HEADER>();
        const size_t size = header.Size == kExtendedSectionSize ? in.U32() : header.Size;
        const auto data = ReadBody(in, start, size, kFirmwareSectionAlignment);
        if (!data) return std::nullopt;
        return Section{static_cast<EFI_SECTION_TYPE>(header.Type), stream.subspan(start, size), *data};
    }

    EFI_SECTION_TYPE type;
    ByteView whole;
    ByteView data;
};

bool HoldsFirmwareVolume(ByteView image) {
    for (size_t offset = 0; offset < image.size(); offset += kVolumeAlignment) {
        if (VolumeHeaderAt(image, offset)) return true;
    }
    return false;
}

EFI_STATUS VolumeSearch::Ffs_FindFile(ByteView image, const EFI_GUID& name, File& file) {
    const Descent descent{*this};
    EFI_STATUS status = EFI_NOT_FOUND;
    for (size_t offset = 0; offset < image.size() && EFI_ERROR(status) && !descent.TooDeep();) {
        const auto header = VolumeHeaderAt(image, offset);
        const bool sound = header && header->FvLength >= sizeof *header;
        const auto volume = sound ? Slice(image, offset, header->FvLength) : std::nullopt;
        if (volume) status = FindInVolume(*volume, name, file);
        offset += volume ? volume->size() : kVolumeAlignment;
    }
    return status;
}

EFI_STATUS VolumeSearch::FindInVolume(ByteView volume, const EFI_GUID& name, File& file) {
    EFI_STATUS status = EFI_NOT_FOUND;
    ByteReader in{volume};
    in.Seek(FirstFileOffset(volume));
    while (EFI_ERROR(status)) {
        const size_t start = in.Position();
        const auto header = in.Read<EFI_FFS_FILE_HEADER>();
        const uint64_t size = header.Attributes & FFS_ATTRIB_LARGE_FILE ? in.U64() : header.Size;
        const auto data = ReadBody(in, start, size, kFirmwareFileAlignment);
        if (!data || header.State == kErasedState) break;

        ByteView nested;
        if (header.Name == name) {
            file = {header.Type, *data};
            status = EFI_SUCCESS;
        } else if (header.Type == EFI_FV_FILETYPE_FIRMWARE_VOLUME_IMAGE &&
                   !EFI_ERROR(Ffs_FindSection(*data, EFI_SECTION_FIRMWARE_VOLUME_IMAGE, nested))) {
            status = Ffs_FindFile(nested, name, file);
        }
    }
    return status;
}

EFI_STATUS VolumeSearch::Ffs_FindSection(ByteView image, const EFI_GUID& name, EFI_SECTION_TYPE type, ByteView& data) {
    File file{};
    const EFI_STATUS status = Ffs_FindFile(image, name, file);
    if (EFI_ERROR(status)) return status;
    if (file.type == EFI_FV_FILETYPE_RAW || file.type == EFI_FV_FILETYPE_FFS_PAD) return EFI_NOT_FOUND;
    return Ffs_FindSection(file.data, type, data);
}

EFI_STATUS VolumeSearch::Ffs_FindSection(ByteView stream, EFI_SECTION_TYPE type, ByteView& data) {
    const Descent descent{*this};
    if (descent.TooDeep()) return EFI_NOT_FOUND;
    ByteReader in{stream};
    while (const auto section = Section::Read(stream, in)) {
        if (section->type == type) {
            data = section->data;
            return EFI_SUCCESS;
        }
        if (section->type == EFI_SECTION_GUID_DEFINED) {
            if (const auto inner = Extract(*section)) return Ffs_FindSection(*inner, type, data);
        } else if (section->type == EFI_SECTION_COMPRESSION) {
            if (!EFI_ERROR(Ffs_DecompressSection(*section, type, data))) return EFI_SUCCESS;
        }
    }
    return EFI_NOT_FOUND;
}

std::optional<ByteView> VolumeSearch::Extract(const Section& section) {
    ByteReader in{section.data};
    const EFI_GUID definition = in.Guid();
    const size_t dataOffset = in.U16();
    if (!in.Ok() || dataOffset > section.whole.size()) return std::nullopt;
    auto* extractor = Locate<EFI_GUIDED_SECTION_EXTRACTION_PROTOCOL>(definition);
    Pool<void> output;
    size_t size = 0;
    uint32_t authentication = 0;
    if (!extractor ||
        EFI_ERROR(extractor->ExtractSection(extractor, section.whole.data(), output.Out(), &size, &authentication))) {
        return std::nullopt;
    }
    const auto copy = Allocate(size);
    if (copy) CopyBytes(*copy, ViewBytes(output.Get(), size));
    return copy;
}

EFI_STATUS VolumeSearch::Ffs_DecompressSection(const Section& section, EFI_SECTION_TYPE type, ByteView& data) {
    if (!Locate<EFI_DECOMPRESS_PROTOCOL>()) return EFI_NOT_FOUND;
    ByteReader in{section.data};
    in.Skip(sizeof EFI_COMPRESSION_SECTION::UncompressedLength);
    const uint8_t compression = in.U8();
    ByteView stream = in.Rest();
    if (compression != EFI_NOT_COMPRESSED) {
        const EFI_STATUS status =
            compression == EFI_STANDARD_COMPRESSION ? UnpackStandard(stream, stream) : UnpackLzma(stream, stream);
        if (EFI_ERROR(status)) return status;
    }
    return Ffs_FindSection(stream, type, data);
}

EFI_STATUS VolumeSearch::UnpackStandard(ByteView packed, ByteView& unpacked) {
    auto* decoder = Locate<EFI_DECOMPRESS_PROTOCOL>();
    const auto packedSize = static_cast<uint32_t>(packed.size());
    uint32_t size = 0, scratchSize = 0;
    const EFI_STATUS status = decoder->GetInfo(decoder, packed.data(), packedSize, &size, &scratchSize);
    if (EFI_ERROR(status)) return status;
    const auto output = Allocate(size);
    auto scratch = TryAllocateBytes(scratchSize);
    if (!output || !scratch) return EFI_OUT_OF_RESOURCES;
    unpacked = *output;
    return decoder->Decompress(decoder, packed.data(), packedSize, output->data(), size, scratch->data(), scratchSize);
}

EFI_STATUS VolumeSearch::UnpackLzma(ByteView packed, ByteView& unpacked) {
    ByteReader in{packed};
    const ByteView properties = in.Bytes(LZMA_PROPS_SIZE);
    const auto size = static_cast<uint32_t>(in.U64());
    const ByteView stream = in.Rest();
    if (stream.empty()) return EFI_INVALID_PARAMETER;
    const auto output = Allocate(size);
    if (!output) return EFI_OUT_OF_RESOURCES;

    ISzAlloc heap{[](void*, size_t bytes) { return std::malloc(bytes); }, [](void*, void* block) { std::free(block); }};
    SizeT produced = output->size(), consumed = stream.size();
    ELzmaStatus end{};
    const SRes result = LzmaDecode(output->data(), &produced, stream.data(), &consumed, properties.data(),
                                   LZMA_PROPS_SIZE, LZMA_FINISH_ANY, &end, &heap);
    unpacked = *output;
    return result == SZ_OK && produced == output->size() ? EFI_SUCCESS : EFI_INVALID_PARAMETER;
}

std::optional<MutableByteView> VolumeSearch::Allocate(uint64_t size) {
    auto buffer = size <= kMaximumUnpacked - allocated_ ? TryAllocateBytes(size) : std::nullopt;
    if (!buffer) return std::nullopt;
    allocated_ += size;
    return buffers_.emplace_back(std::move(*buffer));
}
