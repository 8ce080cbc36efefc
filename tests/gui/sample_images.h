// Small picture files for the decoders to read.
#pragma once

#include "uefi/base/bytes.h"

// Every row is the same.
struct PngSample {
    uint32_t width = 2;
    uint32_t height = 1;
    std::optional<uint32_t> claimedHeight;
    uint8_t depth = 8;
    uint8_t colorType = 6;
    Bytes row;
    uint8_t filter = 0;  // Of every row: the row's bytes are given as they are filtered.
    Bytes palette;
    Bytes alphas;

    Bytes Encode() const;
};

// The colours are 0xRRGGBB.
Bytes SolidBmp(uint32_t width, uint32_t height, uint32_t color);
Bytes SolidJpeg(uint32_t width, uint32_t height, uint32_t color);
