// The OEM Badging protocol: pictures that platform drivers add to the logo screen.
#pragma once

#include "uefi/types.h"

enum class BadgeFormat : uint32_t { Bmp, Jpeg, Tiff, Gif, Unknown };

// Where a picture goes. Its coordinates are the distances from the edges named, and are ignored where it is centred.
enum class ImageAlignment : uint32_t {
    LeftTop,
    CentreTop,
    RightTop,
    CentreRight,
    RightBottom,
    CentreBottom,
    LeftBottom,
    CentreLeft,
    Centre,
    Custom,
};

struct EFI_OEM_BADGING_PROTOCOL {
    static constexpr EFI_GUID kGuid = "170E13C0-BF1B-4218-871D-2ABDC6F887BC"_guid;

    // Advances `instance`; the caller frees the image.
    EFI_STATUS(*GetImage)
    (EFI_OEM_BADGING_PROTOCOL* self, uint32_t* instance, BadgeFormat* format, uint8_t** image, size_t* size,
     ImageAlignment* alignment, size_t* x, size_t* y);
};
