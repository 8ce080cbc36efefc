// Makes BMP and JPEG files for the decoders and the logo screen.
#pragma once

#include "uefi/image/decoded_image.h"

/// `rows` are as stored: bottom row first, each padded to four bytes.
Bytes BmpFile(ImageSize size, uint16_t bitsPerPixel, ByteView rows, const std::vector<uint32_t>& palette = {});
/// The colour is 0xRRGGBB.
Bytes SolidBmp(ImageSize size, uint32_t colour);

struct JpegOptions {
    ImageSize size = {100, 50};
    int lumaWidth = 2;
    int lumaHeight = 2;
    unsigned restartInterval = 0;
    bool progressive = false;
    bool grey = false;
    bool jfif = true;
    bool optimisedCodes = false;
};

/// Gradients and sharp edges, compressed by libjpeg.
Bytes JpegFile(const JpegOptions& options);
/// What libjpeg makes of the file, as red, green, blue triples.
Bytes DecodeWithLibjpeg(ByteView file);
/// The same from Pillow, for a BMP file. Empty when it refuses the file.
Bytes DecodeWithPillow(ByteView file);
