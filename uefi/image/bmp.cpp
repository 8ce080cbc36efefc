#include "uefi/image/bmp.h"

#include <algorithm>

namespace {

constexpr size_t kPaletteEntrySize = 4;
constexpr uint16_t kMostPaletteBits = 8;
constexpr uint16_t kDepths[] = {1, 4, 8, 24, 32};

BltPixel ColourAt(ByteView bytes, size_t offset) {
    return {.Blue = bytes[offset], .Green = bytes[offset + 1], .Red = bytes[offset + 2], .Reserved = 0};
}

size_t PaletteIndex(ByteView row, size_t x, size_t bits) {
    const size_t firstBit = x * bits;
    return row[firstBit / 8] >> (8 - bits - firstBit % 8) & ((1u << bits) - 1);
}

bool DecodeRow(ByteView row, size_t bits, ByteView palette, std::span<BltPixel> out) {
    for (size_t x = 0; x < out.size(); ++x) {
        if (bits > kMostPaletteBits) {
            out[x] = ColourAt(row, x * bits / 8);
            continue;
        }
        const size_t index = PaletteIndex(row, x, bits);
        if (index >= palette.size() / kPaletteEntrySize) return false;
        out[x] = ColourAt(palette, index * kPaletteEntrySize);
    }
    return true;
}

std::optional<BmpHeader> ReadHeader(ByteView file) {
    ByteReader in{file};
    const auto header = in.Read<BmpHeader>();
    if (!in.Ok() || !IsBmpFile(file)) return std::nullopt;

    // A top-down file has a negative height, and is refused here as having too many rows.
    const bool fits = header.pixelOffset >= sizeof header && header.pixelOffset <= file.size() && header.height != 0 &&
                      header.RowSize() <= (file.size() - header.pixelOffset) / header.height;
    const bool known = header.compression == 0 && std::ranges::count(kDepths, uint16_t{header.bitsPerPixel}) != 0;
    return fits && known ? std::optional{header} : std::nullopt;
}

}  // namespace

bool IsBmpFile(ByteView file) { return ReadAt<uint16_t>(file) == BmpHeader::kSignature; }

ByteView BmpFileAt(const uint8_t* file) {
    if (!file || !IsBmpFile({file, sizeof BmpHeader::kSignature})) return {};
    return {file, LoadLittleEndian({file + offsetof(BmpHeader, fileSize), sizeof BmpHeader::fileSize})};
}

EFI_STATUS DecodeBmpImage(ByteView file, DecodedImage& image) {
    const auto header = ReadHeader(file);
    if (!header) return EFI_UNSUPPORTED;
    const EFI_STATUS status = image.Reserve({header->width, header->height});
    if (EFI_ERROR(status)) return status;

    const ByteView palette = file.first(header->pixelOffset).subspan(sizeof(BmpHeader));
    const auto [width, height] = image.size;
    for (size_t stored = 0; stored < height; ++stored) {
        const ByteView row = file.subspan(header->pixelOffset + stored * header->RowSize(), header->RowSize());
        const auto out = image.pixels.subspan((height - 1 - stored) * width, width);
        if (!DecodeRow(row, header->bitsPerPixel, palette, out)) return EFI_UNSUPPORTED;
    }
    return EFI_SUCCESS;
}
