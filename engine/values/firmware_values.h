// Variables that only the firmware writes. An operating system can plant one of these names with runtime access, and
// a store may refuse to let the firmware replace such a copy; the firmware's value is then held in memory for the rest
// of the boot, so that nothing the engine decides comes from the planted copy.
#pragma once

#include <optional>

#include "uefi/base/variable.h"

/// Writes the value without runtime access. When the store refuses a value for boot time, that value is held in its
/// place and the refusal is reported; any refusal is returned.
EFI_STATUS KeepFirmwareValue(const VariableId& id, ByteView value, uint32_t attributes = kBootTimeVariable);

template <PlainData T>
EFI_STATUS KeepFirmwareValueAs(const VariableId& id, const T& value) {
    return KeepFirmwareValue(id, BytesOf(value));
}

/// Holds a value for the rest of the boot without writing it, in place of whatever the store has.
void HoldFirmwareValue(const VariableId& id, ByteView value);

/// The held value, else the stored one when it has no runtime access; nothing for a copy that an operating system
/// could have written.
std::optional<Bytes> ReadFirmwareValue(const VariableId& id);

template <PlainData T>
std::optional<T> ReadFirmwareValueAs(const VariableId& id) {
    const auto value = ReadFirmwareValue(id);
    return value ? ReadAt<T>(*value) : std::nullopt;
}
