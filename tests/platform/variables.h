// The variable store. Tests read and write it as the driver does; at power-on it holds only PlatformLang, "en-US".
#pragma once

#include <string>
#include <vector>

#include "uefi/base/variable.h"

namespace platform {

/// Writes to the variables of that name, or to all for an empty name, answer with the status; EFI_SUCCESS ends that.
void FailVariableWrites(std::u16string_view name, EFI_STATUS status = EFI_DEVICE_ERROR);

/// The names of the variables written or deleted so far, in order. A test may clear the list.
std::vector<std::u16string>& VariableWrites();

}  // namespace platform
