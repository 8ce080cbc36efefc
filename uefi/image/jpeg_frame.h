// The markers of a baseline JPEG file, read into what decoding its scan needs.
#pragma once

#include <array>
#include <optional>

#include "uefi/image/decoded_image.h"

constexpr size_t kJpegBlockSide = 8;
constexpr size_t kJpegBlockSize = kJpegBlockSide * kJpegBlockSide;

constexpr uint8_t kJpegMarkerPrefix = 0xFF;

enum class JpegMarker : uint8_t {
    Stuffing = 0x00,
    BaselineFrame = 0xC0,
    HuffmanTables = 0xC4,
    FirstRestart = 0xD0,
    LastRestart = 0xD7,
    StartOfImage = 0xD8,
    EndOfImage = 0xD9,
    StartOfScan = 0xDA,
    QuantisationTables = 0xDB,
    RestartInterval = 0xDD,
    FirstApplication = 0xE0,
    Comment = 0xFE,
};

constexpr bool IsRestartMarker(JpegMarker marker) {
    return marker >= JpegMarker::FirstRestart && marker <= JpegMarker::LastRestart;
}

// Canonical codes: those of one length are consecutive, and take their symbols in file order.
struct HuffmanCodeList {
    static constexpr size_t kLongestCode = 16;
    static constexpr size_t kMostCodes = 256;

    ByteView countByLength;
    ByteView symbols;
};

// What decodes one kind of component.
struct JpegTables {
    ByteView quantisation;  // In zigzag order.
    HuffmanCodeList dc;
    HuffmanCodeList ac;
};

// Its views point into the file.
struct JpegFrame {
    ImageSize size;
    size_t lumaBlocksPerSide = 0;  // In one MCU: 1 for 4:4:4, 2 for 4:2:0.
    JpegTables luma;
    JpegTables chroma;
    bool isJfif = false;
    std::optional<uint16_t> restartInterval;
    ByteView scan;  // From the first entropy-coded byte to the end of the file.

    size_t McuSide() const { return lumaBlocksPerSide * kJpegBlockSide; }
    size_t McuColumns() const { return (size.width + McuSide() - 1) / McuSide(); }
    size_t McuRows() const { return (size.height + McuSide() - 1) / McuSide(); }
};

// Nothing for another kind of frame, another sampling, a missing table or a length that leaves the file.
std::optional<JpegFrame> ParseJpegMarkers(ByteView file);
