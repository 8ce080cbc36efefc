// Names for devices and their paths, and two look-ups that the engine's layers share.
#pragma once

#include <optional>
#include <string>

#include "uefi/base/device_path.h"
#include "uefi/hob.h"
#include "uefi/protocol/unicode_collation.h"
#include "uefi/system_table.h"

// A short form for messages, of at most 511 characters.
std::u16string DevicePathToText(const DevicePath& path);

struct ProtocolUse : EFI_OPEN_PROTOCOL_INFORMATION_ENTRY {
    EFI_GUID protocol;
};

// Who has opened which of the handle's protocols.
std::vector<ProtocolUse> GetProtocolUses(EFI_HANDLE handle);

// The name that a driver of the controller gives it, or gives the child.
std::optional<std::u16string> GetControllerName(EFI_HANDLE controller, EFI_HANDLE child = nullptr);

// The current protocol, else its predecessor, which has the same operations; nullptr when there is neither.
EFI_UNICODE_COLLATION2_PROTOCOL* LocateUnicodeCollation();

// The next capsule block after the given block, or nullptr.
const EFI_HOB_UEFI_CAPSULE* FindNextCapsuleHob(const EFI_HOB_GENERIC_HEADER* hob);
