// The start of an image: what runs around its main function.
#pragma once

#include "uefi/system_table.h"

using ImageMain = EFI_STATUS (*)(EFI_HANDLE image, EFI_SYSTEM_TABLE* table);

/// Runs the constructors, then the function; and the destructors when it fails, since the image is then unloaded.
EFI_STATUS RunImage(ImageMain main, EFI_HANDLE image, EFI_SYSTEM_TABLE* table);
