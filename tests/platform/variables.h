// The variable store. Tests read and write it as the driver does; at power-on it holds only PlatformLang, "en-US".
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "uefi/base/variable.h"

namespace platform {

/// Writes to the variables of that name, or to all for an empty name, answer with the status; EFI_SUCCESS ends that.
void FailVariableWrites(std::u16string_view name, EFI_STATUS status = EFI_DEVICE_ERROR);

/// Once `skip` more calls of SetVariable have been answered, the next one answers with the status and changes nothing.
void FailVariableWriteAfter(size_t skip, EFI_STATUS status = EFI_DEVICE_ERROR);
/// The name of the variable that the failure asked for by FailVariableWriteAfter came to, once it has come.
std::optional<std::u16string> FailedVariableWrite();
/// The calls of SetVariable so far, those that failed included.
size_t VariableWriteCalls();

/// The names of the variables written or deleted so far, in order. A test may clear the list.
std::vector<std::u16string>& VariableWrites();

/// A copy of the non-volatile variables, which outlive a reset; and one put back in place of all variables.
Bytes NonVolatileVariables();
void ReplaceVariables(ByteView copy);
/// The values of the non-volatile variables, by "name GUID".
std::map<std::string, Bytes> NonVolatileValues();

}  // namespace platform
