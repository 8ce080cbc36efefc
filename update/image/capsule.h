// Update capsules: their header, and those that the platform hands over in its hand-off blocks.
#pragma once

#include <optional>

#include "uefi/base/bytes.h"
#include "uefi/vendor/flash.h"

/// Nothing unless the bytes are exactly one update capsule.
std::optional<UpdateCapsuleHeader> ReadCapsuleHeader(ByteView image);

/// A flash driver gets an image without its length, and takes that from the capsule header. So an image that begins
/// like a capsule may reach one only when its header describes exactly these bytes.
bool IsSafeForFlashDriver(ByteView image);

/// The first update capsule among the platform's, without an outer header or padding.
std::optional<ByteView> BriskFlash_FindCapsule();
