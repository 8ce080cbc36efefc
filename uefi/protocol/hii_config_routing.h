// The HII Config Routing protocol: carries configuration strings to their drivers and converts them to blocks.
#pragma once

#include "uefi/types.h"

struct EFI_HII_CONFIG_ROUTING_PROTOCOL {
    static constexpr EFI_GUID kGuid = "587E72D7-CC50-4F79-8209-CA291FC1A10F"_guid;

    EFI_STATUS(*ExtractConfig)
    (const EFI_HII_CONFIG_ROUTING_PROTOCOL* self, const char16_t* request, char16_t** progress, char16_t** results);
    EFI_STATUS (*ExportConfig)(const EFI_HII_CONFIG_ROUTING_PROTOCOL* self, char16_t** results);
    EFI_STATUS(*RouteConfig)
    (const EFI_HII_CONFIG_ROUTING_PROTOCOL* self, const char16_t* configuration, char16_t** progress);
    EFI_STATUS(*BlockToConfig)
    (const EFI_HII_CONFIG_ROUTING_PROTOCOL* self, const char16_t* request, const uint8_t* block, size_t blockSize,
     char16_t** configuration, char16_t** progress);
    EFI_STATUS(*ConfigToBlock)
    (const EFI_HII_CONFIG_ROUTING_PROTOCOL* self, const char16_t* configuration, uint8_t* block, size_t* blockSize,
     char16_t** progress);
    void* GetAltConfig;
};
