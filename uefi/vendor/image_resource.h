// The board's picture service, which hands out encoded pictures of a firmware file by number.
#pragma once

#include <cstddef>
#include <cstdint>

#include "uefi/types.h"

// The firmware file that holds the pictures of the graphical front end.
inline constexpr EFI_GUID kGuiImageFile = "CC5840D2-D8EA-459E-BAF4-349AC710EBBE"_guid;

// No operation takes the interface. The data stays the service's and is valid until its file is closed.
struct ImageResourceProtocol {
    static constexpr EFI_GUID kGuid = "DE97C321-8C29-4AA7-8543-18F4C3949A18"_guid;

    void* Reserved[16];
    EFI_STATUS (*Open)(const EFI_GUID* file);
    EFI_STATUS (*GetImageById)(const EFI_GUID* file, uint16_t id, const void** data, size_t* size);
    EFI_STATUS (*Close)(const EFI_GUID* file);
    // For the frames of an animation: id names the frame, and index is its place in a series of frameCount.
    EFI_STATUS(*GetImageByIdAndIndex)
    (const EFI_GUID* file, uint16_t id, size_t frameCount, uint64_t index, const void** data, size_t* size);
};

static_assert(offsetof(ImageResourceProtocol, GetImageById) == 17 * sizeof(void*));
