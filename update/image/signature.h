// Deciding whether a firmware image comes from the board's maker, before any of it is run or stored.
#pragma once

#include "uefi/base/bytes.h"

enum class ImageOrigin { Local, Download };

/// An RSA key, big-endian. Both parts are empty when there is none.
struct UpdateKey {
    ByteView modulus;
    ByteView exponent;
};

UpdateKey BuiltInUpdateKey();

/// With a key, only a capsule signed with it. Without one, whatever the user brings, but never a download.
bool IsImageTrusted(ByteView image, ImageOrigin origin, const UpdateKey& key = BuiltInUpdateKey());
