#include "uefi/base/firmware_file.h"

#include "uefi/base/pool.h"
#include "uefi/base/protocols.h"

EFI_STATUS ReadFvSection(const EFI_FIRMWARE_VOLUME2_PROTOCOL& volume, const EFI_GUID& file, EFI_SECTION_TYPE type,
                         size_t instance, Bytes& data) {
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
