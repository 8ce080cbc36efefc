#include "uefi/base/firmware_file.h"

#include "uefi/base/pool.h"
#include "uefi/base/protocols.h"

namespace {

constexpr size_t kSectionAlignment = 4;

/// Where the instance of the section type lies among the file's own sections. Nothing when an encapsulating section
/// comes first, which may hold it, or when the sections do not parse: only the volume can tell then.
std::optional<std::optional<std::span<const uint8_t>>> FindPlainSection(ByteView file, EFI_SECTION_TYPE type,
                                                                        size_t instance) {
    for (ByteReader in{file}; !in.AtEnd(); in.Seek(AlignUp(in.Position(), kSectionAlignment))) {
        const auto header = in.Read<EFI_COMMON_SECTION_HEADER>();
        const bool extended = header.Size == kExtendedSectionSize;
        const size_t size = extended ? in.U32() : header.Size;
        const size_t headerSize = sizeof header + (extended ? sizeof(uint32_t) : 0);
        const ByteView data = in.Bytes(size >= headerSize ? size - headerSize : SIZE_MAX);
        const bool encapsulates = header.Type == EFI_SECTION_COMPRESSION || header.Type == EFI_SECTION_GUID_DEFINED;
        if (!in.Ok() || encapsulates) return std::nullopt;
        if (header.Type == type && instance-- == 0) return std::optional{data};
    }
    return std::optional<std::span<const uint8_t>>{};
}

// The whole file into a buffer of our own, and the section cut from it: the volume's own reading of a section copies
// the file twice through its pool, which takes time in proportion to the size. Nothing when this cannot tell.
std::optional<EFI_STATUS> ReadFvSectionFromFile(const EFI_FIRMWARE_VOLUME2_PROTOCOL& volume, const EFI_GUID& file,
                                                EFI_SECTION_TYPE type, size_t instance, Bytes& data) {
    size_t size = 0;
    EFI_FV_FILETYPE fileType = 0;
    uint32_t attributes = 0;
    uint32_t authentication = 0;
    const EFI_STATUS found = volume.ReadFile(&volume, &file, nullptr, &size, &fileType, &attributes, &authentication);
    if (found == EFI_NOT_FOUND) return found;
    if (EFI_ERROR(found) || fileType == EFI_FV_FILETYPE_RAW || !CanAllocate(size)) return std::nullopt;
    Bytes contents(size);
    void* buffer = contents.data();
    if (volume.ReadFile(&volume, &file, &buffer, &size, &fileType, &attributes, &authentication) != EFI_SUCCESS ||
        size != contents.size()) {
        return std::nullopt;
    }
    const auto section = FindPlainSection(contents, type, instance);
    if (!section) return std::nullopt;
    if (!*section) return EFI_NOT_FOUND;
    const size_t start = static_cast<size_t>((*section)->data() - contents.data());
    const size_t length = (*section)->size();
    contents.erase(contents.begin(), contents.begin() + static_cast<ptrdiff_t>(start));
    contents.resize(length);
    data = std::move(contents);
    return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS ReadFvSection(const EFI_FIRMWARE_VOLUME2_PROTOCOL& volume, const EFI_GUID& file, EFI_SECTION_TYPE type,
                         size_t instance, Bytes& data) {
    if (const auto status = ReadFvSectionFromFile(volume, file, type, instance, data)) return *status;
    Pool<void> section;
    size_t size = 0;
    uint32_t authentication = 0;
    const EFI_STATUS status = volume.ReadSection(&volume, &file, type, instance, section.Out(), &size, &authentication);
    if (EFI_ERROR(status)) return status;
    if (!CanAllocate(size)) return EFI_OUT_OF_RESOURCES;
    data = ToBytes(ViewBytes(section.Get(), size));
    return EFI_SUCCESS;
}

std::optional<Bytes> ReadFvFile(const EFI_GUID& file) {
    for (EFI_HANDLE handle : HandlesWith<EFI_FIRMWARE_VOLUME2_PROTOCOL>()) {
        const auto* volume = ProtocolOn<EFI_FIRMWARE_VOLUME2_PROTOCOL>(handle);
        Bytes data;
        if (volume && !EFI_ERROR(ReadFvSection(*volume, file, EFI_SECTION_RAW, 0, data))) return data;
    }
    return std::nullopt;
}
