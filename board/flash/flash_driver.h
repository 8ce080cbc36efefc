// The flash driver that every firmware image of the reference board carries. It describes its own image, and writes
// that to the flash disk.
#pragma once

#include "uefi/base/variable.h"

namespace board {

/// The running board's model, which the board publishes so that a driver from another board's image can tell.
constexpr VariableId kBoardModelVariable{u"BoardModel", "3F0C6B52-7A1D-4E96-8C43-D95B2E7A61F8"_guid};

void PublishBoardModel();

EFI_STATUS FlashDriverMain(EFI_HANDLE image, EFI_SYSTEM_TABLE* table);

}  // namespace board
