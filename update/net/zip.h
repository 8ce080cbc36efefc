// Unpacking the first member of a ZIP archive.
#pragma once

#include <string>

#include "uefi/base/bytes.h"

struct ZipMember {
    /// Without its folders. Empty when what remains is not a plain file name.
    std::u16string name;
    Bytes data;
};

/// Takes stored and deflated members whose sizes stand in their local header.
EFI_STATUS Unzip_ROM(ByteView archive, ZipMember& member);
