// The protocol that opens one kind of GUID-defined section. It is installed under that section's GUID.
#pragma once

#include "uefi/types.h"

struct EFI_GUIDED_SECTION_EXTRACTION_PROTOCOL {
    /// The output is pool memory that the caller frees.
    EFI_STATUS(*ExtractSection)
    (const EFI_GUIDED_SECTION_EXTRACTION_PROTOCOL* self, const void* section, void** output, size_t* size,
     uint32_t* authentication);
};
