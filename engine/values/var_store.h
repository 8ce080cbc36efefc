// Reading and writing, as a whole, a variable that its driver keeps behind its configuration interface.
#pragma once

#include "uefi/base/bytes.h"

EFI_STATUS ExtractVarStore(uint32_t variableIndex, Bytes& value);
EFI_STATUS RouteVarStore(uint32_t variableIndex, ByteView value);
