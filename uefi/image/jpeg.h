// The baseline JPEG decoder: three components, sampled 4:4:4 or 4:2:0, in integer arithmetic.
#pragma once

#include <optional>

#include "uefi/image/decoded_image.h"

// Both sides of a JPEG output buffer are padded to a multiple of this many pixels.
constexpr uint32_t kJpegPadding = 16;

constexpr uint32_t PadJpegSide(uint32_t pixels) { return (pixels + kJpegPadding - 1) / kJpegPadding * kJpegPadding; }

bool IsJpegFile(ByteView file);

// Decodes for a Graphics Output blit. A caller's buffer must hold the padded picture; the rows delivered in it are
// `width` pixels long all the same.
EFI_STATUS DecodeJpegImage(ByteView file, DecodedImage& image);

// The true size of a JFIF file without restart intervals, which is what DecodeJpegToRgb24 accepts.
std::optional<ImageSize> ScanJpegMarkersKit(ByteView file);

// Decodes into `height` rows of `width` red, green, blue triples; what lies beyond them is left out.
bool DecodeJpegToRgb24(ByteView file, std::span<uint8_t> rgb, uint32_t width, uint32_t height);
