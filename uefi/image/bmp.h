// Uncompressed, bottom-up BMP files: their header, and the decoder for 1, 4, 8, 24 and 32 bits a pixel.
#pragma once

#include "uefi/image/decoded_image.h"

#pragma pack(push, 1)
struct BmpHeader {
    static constexpr uint16_t kSignature = 0x4D42;  // "BM"
    static constexpr uint32_t kInfoSize = 40;

    uint16_t signature = kSignature;
    uint32_t fileSize = 0;
    uint16_t reserved[2] = {};
    uint32_t pixelOffset = sizeof(BmpHeader);
    uint32_t infoSize = kInfoSize;
    uint32_t width = 0;
    uint32_t height = 0;
    uint16_t planes = 1;
    uint16_t bitsPerPixel = 0;
    uint32_t compression = 0;
    uint32_t imageSize = 0;
    uint32_t pixelsPerMetre[2] = {};
    uint32_t coloursUsed = 0;
    uint32_t coloursImportant = 0;

    // The bytes of one stored row, which is padded to a multiple of four.
    constexpr size_t RowSize() const { return (size_t{width} * bitsPerPixel + 31) / 32 * 4; }
};
#pragma pack(pop)
static_assert(sizeof(BmpHeader) == 54);

bool IsBmpFile(ByteView file);

// The bytes of a file that was handed over without a size, going by its header. Empty when it is no BMP file.
ByteView BmpFileAt(const uint8_t* file);

EFI_STATUS DecodeBmpImage(ByteView file, DecodedImage& image);
