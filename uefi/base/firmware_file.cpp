#include "uefi/base/firmware_file.h"

#include "uefi/base/pool.h"
#include "uefi/base/protocols.h"

namespace {

// Into a buffer of our own, which spares the volume a large allocation of the section and us a copy of it. The file's
// size bounds the section's. Nothing is read when the volume will not tell that size.
std::optional<EFI_STATUS> ReadFvSectionInPlace(const EFI_FIRMWARE_VOLUME2_PROTOCOL& volume, const EFI_GUID& file,
                                               EFI_SECTION_TYPE type, size_t instance, Bytes& data) {
    size_t fileSize = 0;
    EFI_FV_FILETYPE fileType = 0;
    uint32_t attributes = 0;
    uint32_t authentication = 0;
    const EFI_STATUS found =
        volume.ReadFile(&volume, &file, nullptr, &fileSize, &fileType, &attributes, &authentication);
    if (found == EFI_NOT_FOUND) return found;
    if (EFI_ERROR(found) || !CanAllocate(fileSize)) return std::nullopt;
    Bytes room(fileSize);
    void* buffer = room.data();
    size_t size = room.size();
    const EFI_STATUS status = volume.ReadSection(&volume, &file, type, instance, &buffer, &size, &authentication);
    if (status == EFI_WARN_BUFFER_TOO_SMALL || size > room.size()) return std::nullopt;
    if (EFI_ERROR(status)) return status;
    room.resize(size);
    data = std::move(room);
    return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS ReadFvSection(const EFI_FIRMWARE_VOLUME2_PROTOCOL& volume, const EFI_GUID& file, EFI_SECTION_TYPE type,
                         size_t instance, Bytes& data) {
    if (const auto status = ReadFvSectionInPlace(volume, file, type, instance, data)) return *status;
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
