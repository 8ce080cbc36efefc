// Reading sections of the files in the firmware volumes.
#pragma once

#include <optional>

#include "uefi/base/bytes.h"
#include "uefi/protocol/firmware_volume2.h"

/// Reads one section of a file into `data`, which is left alone on failure.
EFI_STATUS ReadFvSection(const EFI_FIRMWARE_VOLUME2_PROTOCOL& volume, const EFI_GUID& file, EFI_SECTION_TYPE type,
                         size_t instance, Bytes& data);

/// The file's first raw section, from the first volume that has one.
std::optional<Bytes> ReadFvFile(const EFI_GUID& file);
