// The Decompress protocol: the UEFI compression algorithm's decoder.
#pragma once

#include "uefi/types.h"

struct EFI_DECOMPRESS_PROTOCOL {
    static constexpr EFI_GUID kGuid = "D8117CFE-94A6-11D4-9A3A-0090273FC14D"_guid;

    EFI_STATUS(*GetInfo)
    (EFI_DECOMPRESS_PROTOCOL* self, const void* source, uint32_t sourceSize, uint32_t* destinationSize,
     uint32_t* scratchSize);
    EFI_STATUS(*Decompress)
    (EFI_DECOMPRESS_PROTOCOL* self, const void* source, uint32_t sourceSize, void* destination,
     uint32_t destinationSize, void* scratch, uint32_t scratchSize);
};
