// From a firmware image in memory to the reset that starts it. The image's own flash driver does the writing.
#pragma once

#include <string>

#include "uefi/vendor/flash.h"
#include "update/image/signature.h"

/// Starts the image's flash driver in place of the running one. EFI_SECURITY_VIOLATION for a firmware image that is
/// not trusted, of which nothing has then run.
EFI_STATUS BriskFlash_LoadFlashDriver(ByteView image, ImageOrigin origin);

/// Checks an image that the user chose, asks, and flashes it. Returns only when it did not. With a folder, the file
/// page shows the image's own name in it.
void BriskFlash_OfferImage(ByteView image, ImageOrigin origin, std::u16string_view folder = {});

/// Flashes the capsule that the platform handed over, without a question. Returns only when that failed.
void BriskFlash_CapsuleUpdate();
