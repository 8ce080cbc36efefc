/*
 * Checks the BMP and JPEG decoders against pictures worked out by hand and against libjpeg and
 * Pillow. Files are made in memory, and damaged ones come from patching or cutting a good one, so
 * that a case differs from it in one respect. Decoded pixels are turned into RGB triples or 32-bit
 * colours before they are compared. BMP results must match exactly, whereas JPEG results may
 * differ from libjpeg by a small tolerance.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <random>

#include "tests/platform/platform.h"
#include "tests/support/picture_files.h"
#include "uefi/image/bmp.h"
#include "uefi/image/jpeg.h"

using testing::ElementsAreArray;

namespace {

// The colour factors differ a little from libjpeg's, most of all for red.
constexpr int kTolerance = 5;

struct ImageDecoding : testing::Test {
    ImageDecoding() { platform::PowerOn(); }
};

std::vector<uint32_t> Colours(const DecodedImage& image) {
    // The pixel buffer can be larger than the picture, so just the picture's own pixels are taken.
    return ElementsOf<uint32_t>(BytesOfElements(image.pixels.first(image.size.PixelCount())));
}

Bytes Triples(const DecodedImage& image) {
    ByteWriter rgb;
    for (const BltPixel pixel : image.pixels.first(image.size.PixelCount()))
        rgb.U8(pixel.Red).U8(pixel.Green).U8(pixel.Blue);
    return rgb.Take();
}

int LargestDifference(ByteView a, ByteView b) {
    // Different sizes count as the largest difference, 255, which is above the tolerance.
    int largest = a.size() == b.size() ? 0 : UINT8_MAX;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i) largest = std::max(largest, std::abs(a[i] - b[i]));
    return largest;
}

// Works on a copy, so the good file can be used again. The type of the value decides how many
// bytes are overwritten, which is why callers spell out uint16_t for two-byte fields.
template <typename T>
Bytes Patched(Bytes file, size_t offset, T value) {
    WriteAt(file, offset, value);
    return file;
}

size_t MarkerOffset(const Bytes& file, uint8_t marker) {
    // Gives the first match, or the size of the file when there is none.
    return std::ranges::search(file, Bytes{0xFF, marker}).begin() - file.begin();
}

TEST_F(ImageDecoding, JpegAgreesWithLibjpeg) {
    const JpegOptions cases[] = {
        {},
        {.size = {64, 40}, .lumaWidth = 1, .lumaHeight = 1},
        {.size = {1, 1}},
        {.size = {33, 17}, .lumaWidth = 1, .lumaHeight = 1, .optimisedCodes = true},
        {.restartInterval = 4},
        {.jfif = false},
    };
    for (const JpegOptions& options : cases) {
        SCOPED_TRACE(&options - cases);
        const Bytes file = JpegFile(options);
        DecodedImage image;
        ASSERT_EQ(DecodeJpegImage(file, image), EFI_SUCCESS);
        EXPECT_EQ(image.size, options.size);
        EXPECT_LE(LargestDifference(Triples(image), DecodeWithLibjpeg(file)), kTolerance);

        // The two functions below take only files with a JFIF header and without restart
        // intervals, while DecodeJpegImage takes all of these cases.
        const bool suitsKit = options.jfif && options.restartInterval == 0;
        Bytes rgb(options.size.PixelCount() * 3);
        EXPECT_EQ(ScanJpegMarkersKit(file) == options.size, suitsKit);
        EXPECT_EQ(DecodeJpegToRgb24(file, rgb, options.size.width, options.size.height), suitsKit);
        // Where both decoders accept the file, they must agree to the last bit, with no tolerance.
        EXPECT_EQ(rgb == Triples(image), suitsKit);
    }
}

TEST_F(ImageDecoding, JpegThatCannotBeDecodedIsRefusedRatherThanBlack) {
    const Bytes good = JpegFile({});
    // 0xC0 starts the baseline frame header and 0xC4 the first Huffman table.
    const size_t frame = MarkerOffset(good, 0xC0), codes = MarkerOffset(good, 0xC4);
    // Stored low byte first, this is FF D9, the end-of-image marker, in the middle of the file.
    Bytes endsEarly = Patched(good, good.size() / 2, uint16_t{0xD9FF});
    // In the frame header the height is at offset 5 and the width at 7, both big-endian, so
    // 0x00700070 makes each 0x7000, or 28672. The counts of codes by length start at offset 5 of
    // the table: offset 10 claims 255 codes of six bits, where 64 are possible. Cutting 20 bytes
    // after the marker's start loses the last of the 16 counts.
    const std::pair<const char*, Bytes> cases[] = {
        {"4:2:2", JpegFile({.lumaHeight = 1})},
        {"progressive", JpegFile({.progressive = true})},
        {"grey", JpegFile({.grey = true})},
        {"no height", Patched(good, frame + 5, uint16_t{0})},
        {"huge", Patched(good, frame + 5, uint32_t{0x00700070})},
        {"too many codes", Patched(good, codes + 10, uint16_t{0xFFFF})},
        {"cut in the tables", Bytes(good.begin(), good.begin() + codes + 20)},
        {"cut in the scan", Bytes(good.begin(), good.end() - 100)},
        {"ends early", endsEarly},
    };
    for (const auto& [name, file] : cases) {
        DecodedImage image;
        Bytes rgb(112 * 64 * 3);
        EXPECT_EQ(DecodeJpegImage(file, image), EFI_UNSUPPORTED) << name;
        EXPECT_FALSE(DecodeJpegToRgb24(file, rgb, 112, 64)) << name;
    }
}

TEST_F(ImageDecoding, ACallersBufferIsUsedOrItsNeededSizeReported) {
    const Bytes file = JpegFile({});
    // The decoder needs room for whole blocks of 16 by 16 pixels, so 100 by 50 becomes 112 by 64.
    std::vector<BltPixel> buffer(112 * 64);
    DecodedImage image;
    // One pixel short, 7167 instead of 7168; the size reported is then 7168 * 4 = 28672 bytes.
    image.pixels = std::span{buffer}.subspan(1);
    EXPECT_EQ(DecodeJpegImage(file, image), EFI_BUFFER_TOO_SMALL);
    EXPECT_EQ(image.bufferSize, buffer.size() * sizeof(BltPixel));

    image.pixels = buffer;
    ASSERT_EQ(DecodeJpegImage(file, image), EFI_SUCCESS);
    EXPECT_EQ(image.pixels.data(), buffer.data());
    EXPECT_LE(LargestDifference(Triples(image), DecodeWithLibjpeg(file)), kTolerance);

    // Without a buffer from the caller the decoder has to allocate one, and that now fails.
    platform::FailPoolAllocations();
    DecodedImage own;
    EXPECT_EQ(DecodeJpegImage(file, own), EFI_OUT_OF_RESOURCES);
}

TEST_F(ImageDecoding, BmpOfEveryDepth) {
    constexpr uint32_t A = 0x112233, B = 0x445566;
    // The bottom row, A B B, is stored first, and the top row, B A B, second. Padding is filled
    // with values that would show if they were read: spare bits set, or index 9 in a palette of
    // two. At 32 bits, the top byte of the first pixel must not reach the result.
    const std::pair<uint16_t, Bytes> cases[] = {
        {1, {0b01111111, 0xFF, 0, 0, 0b10111111, 0, 0, 0}},
        {4, {0x01, 0x1F, 0, 0, 0x10, 0x1F, 0, 0}},
        {8, {0, 1, 1, 9, 1, 0, 1, 9}},
        {24, {0x33, 0x22, 0x11, 0x66, 0x55, 0x44, 0x66, 0x55, 0x44, 0, 0, 0,  //
              0x66, 0x55, 0x44, 0x33, 0x22, 0x11, 0x66, 0x55, 0x44, 0, 0, 0}},
        {32, ByteWriter{}.U32(A | 0xFF000000).U32(B).U32(B).U32(B).U32(A).U32(B).Take()},
    };
    for (const auto& [depth, rows] : cases) {
        // The palette is written at 24 and 32 bits too, so the decoder must find the pixels by the
        // offset in the header.
        const Bytes file = BmpFile({3, 2}, depth, rows, {A, B});
        DecodedImage image;
        ASSERT_EQ(DecodeBmpImage(BmpFileAt(file.data()), image), EFI_SUCCESS) << depth;
        EXPECT_THAT(Colours(image), ElementsAreArray({B, A, B, A, B, B})) << depth;
    }
}

TEST_F(ImageDecoding, BmpAgreesWithPillow) {
    constexpr ImageSize kSize{37, 5};  // At every depth but 32, a row needs padding.
    // Seeded by default, so each run gets the same noise.
    std::mt19937 noise;
    for (const uint16_t depth : {1, 4, 8, 24, 32}) {
        // Rows are padded to 32 bits: at depth 1, 37 bits become 64, or 8 bytes a row.
        Bytes rows(AlignUp(kSize.width * depth, 32) / 8 * kSize.height);
        // A full palette, so that no random index falls outside it.
        std::vector<uint32_t> palette(depth <= 8 ? 1u << depth : 0);
        std::ranges::generate(rows, [&] { return static_cast<uint8_t>(noise()); });
        std::ranges::generate(palette, [&] { return static_cast<uint32_t>(noise()); });

        const Bytes file = BmpFile(kSize, depth, rows, palette);
        DecodedImage image;
        ASSERT_EQ(DecodeBmpImage(file, image), EFI_SUCCESS) << depth;
        EXPECT_EQ(Triples(image), DecodeWithPillow(file)) << depth;
    }
}

TEST_F(ImageDecoding, BmpThatDoesNotFitIsRefused) {
    const Bytes good = SolidBmp({4, 4}, 0xFFFFFF);
    // The good file has four rows of four pixels and one colour. Hence height 5 asks for a row
    // that is not there, and index 1 in the last byte has no palette entry.
    const std::pair<const char*, Bytes> cases[] = {
        {"top-down", Patched(good, offsetof(BmpHeader, height), -4)},
        {"no width", Patched(good, offsetof(BmpHeader, width), 0)},
        {"a row too many", Patched(good, offsetof(BmpHeader, height), 5)},
        {"pixels outside", Patched(good, offsetof(BmpHeader, pixelOffset), 1000)},
        {"compressed", Patched(good, offsetof(BmpHeader, compression), 1)},
        {"two bits", Patched(good, offsetof(BmpHeader, bitsPerPixel), uint16_t{2})},
        {"colour outside the palette", Patched(good, good.size() - 1, uint8_t{1})},
        {"half a header", Bytes(good.begin(), good.begin() + 30)},
    };
    for (const auto& [name, file] : cases) {
        DecodedImage image;
        EXPECT_EQ(DecodeBmpImage(file, image), EFI_UNSUPPORTED) << name;
    }
}

}  // namespace
