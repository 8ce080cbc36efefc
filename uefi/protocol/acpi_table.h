// The ACPI Table protocol: adds tables to those the operating system will find.
#pragma once

#include "uefi/types.h"

#pragma pack(push, 1)
struct EFI_ACPI_DESCRIPTION_HEADER {
    uint32_t Signature;
    uint32_t Length;
    uint8_t Revision;
    uint8_t Checksum;
    uint8_t OemId[6];
    uint64_t OemTableId;
    uint32_t OemRevision;
    uint32_t CreatorId;
    uint32_t CreatorRevision;
};
#pragma pack(pop)
static_assert(sizeof(EFI_ACPI_DESCRIPTION_HEADER) == 36);

struct EFI_ACPI_TABLE_PROTOCOL {
    static constexpr EFI_GUID kGuid = "FFE06BDD-6107-46A6-7BB2-5A9C7EC5275C"_guid;

    EFI_STATUS (*InstallAcpiTable)(EFI_ACPI_TABLE_PROTOCOL* self, const void* table, size_t size, size_t* key);
    EFI_STATUS (*UninstallAcpiTable)(EFI_ACPI_TABLE_PROTOCOL* self, size_t key);
};
