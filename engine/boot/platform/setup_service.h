// The engine's side of the setup service protocol.
#pragma once

#include <string_view>

#include "uefi/base/bytes.h"
#include "uefi/vendor/setup_service.h"

void InstallSetupServiceProtocol();

// The variable's live current value, good until the value cache is next reloaded; empty when there is none.
MutableByteView FindSetupVariable(std::u16string_view name, const EFI_GUID& guid);
