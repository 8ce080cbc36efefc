#include "uefi/system_table.h"

#include <span>

EFI_SYSTEM_TABLE* gST;
EFI_BOOT_SERVICES* gBS;
EFI_RUNTIME_SERVICES* gRT;
EFI_HANDLE gImageHandle;

void UseSystemTable(EFI_SYSTEM_TABLE* table) {
    gST = table;
    gBS = table->BootServices;
    gRT = table->RuntimeServices;
}

void* FindConfigurationTable(const EFI_GUID& guid) {
    for (const auto& entry : std::span{gST->ConfigurationTable, gST->NumberOfTableEntries}) {
        if (entry.VendorGuid == guid) return entry.VendorTable;
    }
    return nullptr;
}

void UpdateTableCrc(EFI_TABLE_HEADER& header) {
    header.CRC32 = 0;
    uint32_t crc = 0;
    gBS->CalculateCrc32(&header, header.HeaderSize, &crc);
    header.CRC32 = crc;
}
