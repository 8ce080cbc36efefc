#include "board/platform/picture_service.h"

#include "uefi/base/firmware_file.h"
#include "uefi/base/protocols.h"
#include "uefi/vendor/image_resource.h"

namespace board {
namespace {

constexpr uint32_t kSignature = 0x43495042;  // "BPIC"

struct DirectoryEntry {
    uint32_t id;
    uint32_t offset;
    uint32_t size;
};

// One file is open at a time.
EFI_GUID gFileName;
Bytes gFile;

bool IsOpen(const EFI_GUID* file) { return file && !gFile.empty() && *file == gFileName; }

EFI_STATUS Open(const EFI_GUID* file) {
    if (!file) return EFI_INVALID_PARAMETER;
    if (IsOpen(file)) return EFI_SUCCESS;
    std::optional<Bytes> content = ReadFvFile(*file);
    if (!content) return EFI_NOT_FOUND;
    if (ReadAt<uint32_t>(*content) != kSignature) return EFI_VOLUME_CORRUPTED;
    gFileName = *file;
    gFile = std::move(*content);
    return EFI_SUCCESS;
}

EFI_STATUS Close(const EFI_GUID* file) {
    if (!IsOpen(file)) return EFI_NOT_FOUND;
    gFile = Bytes{};
    return EFI_SUCCESS;
}

EFI_STATUS GetImageById(const EFI_GUID* file, uint16_t id, const void** data, size_t* size) {
    if (!data || !size) return EFI_INVALID_PARAMETER;
    if (!IsOpen(file)) return EFI_NOT_READY;
    ByteReader in{gFile};
    in.Skip(sizeof kSignature);
    for (uint32_t count = in.U32(); count > 0 && in.Ok(); --count) {
        const auto entry = in.Read<DirectoryEntry>();
        if (entry.id != id) continue;
        const auto picture = Slice(ByteView{gFile}, entry.offset, entry.size);
        if (!picture || !in.Ok()) return EFI_VOLUME_CORRUPTED;
        *data = picture->data();
        *size = picture->size();
        return EFI_SUCCESS;
    }
    return EFI_NOT_FOUND;
}

// Every frame of a series is packed under its own id.
EFI_STATUS GetImageByIdAndIndex(const EFI_GUID* file, uint16_t id, size_t frameCount, uint64_t index, const void** data,
                                size_t* size) {
    return index < frameCount ? GetImageById(file, id, data, size) : EFI_NOT_FOUND;
}

ImageResourceProtocol gService{{}, Open, GetImageById, Close, GetImageByIdAndIndex};

}  // namespace

void InstallPictureService() { InstallOnNewHandle(gService); }

}  // namespace board
