// The Firmware Volume2 protocol: the files and sections of a firmware volume.
#pragma once

#include "uefi/firmware_volume.h"
#include "uefi/types.h"

// A read into a null *buffer allocates pool memory that the caller frees.
struct EFI_FIRMWARE_VOLUME2_PROTOCOL {
    static constexpr EFI_GUID kGuid = "220E73B6-6BDB-4413-8405-B974B108619A"_guid;

    void* GetVolumeAttributes;
    void* SetVolumeAttributes;
    EFI_STATUS(*ReadFile)
    (const EFI_FIRMWARE_VOLUME2_PROTOCOL* self, const EFI_GUID* name, void** buffer, size_t* size,
     EFI_FV_FILETYPE* type, uint32_t* attributes, uint32_t* authentication);
    EFI_STATUS(*ReadSection)
    (const EFI_FIRMWARE_VOLUME2_PROTOCOL* self, const EFI_GUID* name, EFI_SECTION_TYPE type, size_t instance,
     void** buffer, size_t* size, uint32_t* authentication);
    void* WriteFile;
    EFI_STATUS(*GetNextFile)
    (const EFI_FIRMWARE_VOLUME2_PROTOCOL* self, void* key, EFI_FV_FILETYPE* type, EFI_GUID* name, uint32_t* attributes,
     size_t* size);
    uint32_t KeySize;
    EFI_HANDLE ParentHandle;
    void* GetInfo;
    void* SetInfo;
};
static_assert(sizeof(EFI_FIRMWARE_VOLUME2_PROTOCOL) == 80);
