/*
 * Checks that picture files decode to the right premultiplied pixels, or to nothing when they are
 * damaged, too large or short of memory. The tests build small PNG, BMP and JPEG files in memory,
 * or read the build's own picture file, and send them through Decode, which makes a decoder for
 * the given origin. Many PNG cases run once for each origin, because the two may take different
 * routes to the same pixels. For the build's pictures the expected pixels come from
 * DecodeWithLibpngAlone, which calls libpng directly and not the decoder under test.
 */
#include "gui/raster/image_decoder.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstring>

#include "tests/gui/sample_images.h"
#include "tests/platform/machine.h"
#include "tests/platform/memory.h"
#include "tests/support/paths.h"

namespace raster {
namespace {

// One stream serves both the factory and the decoder it returns. The machine is powered on first,
// so a test can call this without any set-up. An empty optional means that the file was refused.
std::optional<Bitmap> Decode(ByteView file, ImageOrigin origin = ImageOrigin::Outside) {
    platform::PowerOn();
    MemoryStream stream{file};
    return CreateImageDecoder(stream, origin)->Decode(stream);
}

// Pixel (x, y) is at pixels[y * width + x]. Empty pixels mean that libpng could not read the file.
struct Reference {
    int width = 0;
    int height = 0;
    std::vector<Pixel> pixels;  // Premultiplied, row by row.
};

void ReadFromMemory(png_structp png, png_bytep data, size_t size) {
    auto& in = *static_cast<ByteReader*>(png_get_io_ptr(png));
    const ByteView bytes = in.Bytes(size);
    // png_error does not return: it jumps back to the setjmp in ReadExpanded, so the copy below is
    // not reached after a short read.
    if (!in.Ok()) png_error(png, "truncated");
    std::memcpy(data, bytes.data(), size);
}

// Returns false when libpng reports an error, which arrives as a second return from setjmp. The
// caller owns png and info and destroys them in either case.
bool ReadExpanded(png_structp png, png_infop info, std::vector<uint8_t>& rgba, int& width, int& height, bool& indexed) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    // This has to be asked before png_read_update_info, after which info describes the expanded
    // pixels and no longer a palette.
    indexed = png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE;
    // Together these steps bring each colour type to four bytes a pixel, which the buffer size and
    // row pointers below rely on. Expanding turns indexes into colours and a tRNS chunk into
    // alpha, a 16-bit sample keeps its high byte (0x1234 becomes 0x12), grey becomes three equal
    // channels, and the filler adds an opaque alpha where there is none.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_filler(png, kOpaque, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    // Puts the transformations into effect, so it must come after all of them and before the image
    // is read.
    png_read_update_info(png, info);
    width = static_cast<int>(png_get_image_width(png, info));
    height = static_cast<int>(png_get_image_height(png, info));
    rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    // The row pointers lead into rgba, so it must have its final size by now. With a width of 100,
    // row 2 starts at byte 800.
    for (size_t y = 0; y < rows.size(); ++y) rows[y] = &rgba[y * static_cast<size_t>(width) * 4];
    png_read_image(png, rows.data());
    return true;
}

// libpng's own widening of every kind of PNG to RGBA, which the decoder goes round for palettes.
Reference DecodeWithLibpngAlone(ByteView file) {
    ByteReader in{file};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_read_fn(png, &in, ReadFromMemory);
    Reference reference;
    std::vector<uint8_t> rgba;
    bool indexed = false;
    const bool read = ReadExpanded(png, info, rgba, reference.width, reference.height, indexed);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!read) return {};
    // A palette's colours are premultiplied one by one; the pixels of other pictures with the blending weight, which
    // can round a step the other way.
    for (size_t i = 0; i < rgba.size(); i += 4) {
        const Pixel pixel = Argb(rgba[i + 3], rgba[i], rgba[i + 1], rgba[i + 2]);
        const uint32_t alpha = AlphaOf(pixel);
        // Palette entries and opaque pixels go through Premultiply. A fully transparent pixel
        // becomes 0 whatever its colour, and a partly transparent one is scaled by its weight and
        // then given its exact alpha again.
        reference.pixels.push_back(indexed || alpha == kOpaque ? Premultiply(pixel)
                                   : alpha == 0                ? 0
                                                               : WithAlpha(Scale(pixel, WeightOf(alpha)), alpha));
    }
    return reference;
}

TEST(ImageDecoder, PngOfEveryColorTypeBecomesPremultipliedPixels) {
    // A half-transparent 200, 100, 0 with alpha 128 is stored as 100, 50, 0, hence 0x80643200. For
    // colour type 2 the alphas are one transparent colour in 16-bit samples, here 1, 2, 3, which
    // clears the first pixel only. In the palette case 0x40 holds the one-bit indexes 0 and 1; the
    // single alpha makes entry 0 transparent, and entry 1, which has none, stays opaque.
    const struct {
        PngSample png;
        Pixel first, second;
    } cases[] = {
        {{.colorType = 6, .row = {255, 128, 0, 255, 200, 100, 0, 128}}, 0xFFFF8000, 0x80643200},
        {{.colorType = 2, .row = {1, 2, 3, 4, 5, 6}}, 0xFF010203, 0xFF040506},
        {{.colorType = 2, .row = {1, 2, 3, 4, 5, 6}, .alphas = {0, 1, 0, 2, 0, 3}}, 0, 0xFF040506},
        {{.depth = 16,
          .colorType = 6,
          .row = {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0x80, 0}},
         0xFF12569A,
         0x80800000},
        {{.depth = 16, .colorType = 0, .row = {0x12, 0x34, 0xFF, 0xFF}}, 0xFF121212, 0xFFFFFFFF},
        {{.colorType = 4, .row = {90, 0, 90, 255}}, 0, 0xFF5A5A5A},
        {{.depth = 1, .colorType = 3, .row = {0x40}, .palette = {9, 9, 9, 7, 8, 9}, .alphas = {0}}, 0, 0xFF070809},
    };
    // Our own volume's pictures are inflated without libpng where they can be, others as from outside.
    for (const ImageOrigin origin : {ImageOrigin::Outside, ImageOrigin::OwnVolume}) {
        for (const auto& [png, first, second] : cases) {
            const auto bitmap = Decode(png.Encode(), origin);
            ASSERT_TRUE(bitmap) << int{png.colorType};
            EXPECT_EQ(bitmap->At(0, 0), first);
            EXPECT_EQ(bitmap->At(1, 0), second);
            // The AND of two pixels has an alpha of 0xFF only if both have it: 0xFF and 0x80 give
            // 0x80, so that bitmap must not claim to be opaque.
            EXPECT_EQ(bitmap->IsOpaque(), AlphaOf(first & second) == kOpaque);
        }
    }
}

// Rows with a filter, which libpng undoes: Up adds the row above, so the second row is twice the first.
TEST(ImageDecoder, FilteredRowsOfTheOwnVolumeAreUndoneToo) {
    for (const uint8_t colorType : {uint8_t{2}, uint8_t{3}}) {
        const PngSample png{.height = 2,
                            .colorType = colorType,
                            .row = colorType == 3 ? Bytes{1, 2} : Bytes{1, 2, 3, 4, 5, 6},
                            .filter = 2,
                            .palette = {0, 0, 0, 10, 0, 0, 20, 0, 0, 30, 0, 0, 40, 0, 0}};
        const auto bitmap = Decode(png.Encode(), ImageOrigin::OwnVolume);
        ASSERT_TRUE(bitmap) << int{colorType};
        // With a palette, the last index is 2 + 2 = 4, whose red is 40, or 0x28. Without one, the
        // last pixel 4, 5, 6 doubles to 8, 10, 12.
        EXPECT_EQ(bitmap->At(1, 1), colorType == 3 ? Pixel{0xFF280000} : Pixel{0xFF080A0C}) << int{colorType};
    }
}

// Each palette row is widened a run of equal indexes at a time: runs that cross or end on a word of indexes, rows whose
// last run is cut short by their end, and indexes narrower than a byte.
TEST(ImageDecoder, PaletteRowsKeepEveryPixelOfTheirRuns) {
    const Bytes palette = {10, 0, 0, 20, 0, 0, 30, 0, 0, 40, 0, 0};
    // Where packed is given, it holds the same indexes from the high bits down: at two bits,
    // 0b11000110 is 3, 0, 1, 2. Bits left over at the end of a row are padding and must not become
    // pixels.
    const struct {
        uint8_t depth;
        Bytes packed;
        Bytes indexes;
    } cases[] = {
        {8, {}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 3}},
        {8, {}, {3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3, 3}},
        {8, {}, {1, 2, 1, 2, 1, 2, 1, 2, 0, 0, 0, 0, 0, 0, 0, 1}},
        {8, {}, {2}},
        {1, {0b10110000, 0b11100000}, {1, 0, 1, 1, 0, 0, 0, 0, 1, 1, 1}},
        {2, {0b11000110, 0b10010000}, {3, 0, 1, 2, 2, 1}},
        {4, {0x23, 0x10}, {2, 3, 1}},
    };
    for (const auto& [depth, packed, indexes] : cases) {
        const PngSample png{.width = static_cast<uint32_t>(indexes.size()),
                            .height = 3,
                            .depth = depth,
                            .colorType = 3,
                            .row = packed.empty() ? indexes : packed,
                            .palette = palette};
        for (const ImageOrigin origin : {ImageOrigin::Outside, ImageOrigin::OwnVolume}) {
            const auto bitmap = Decode(png.Encode(), origin);
            ASSERT_TRUE(bitmap) << indexes.size();
            for (int y = 0; y < bitmap->Height(); ++y) {
                for (int x = 0; x < bitmap->Width(); ++x) {
                    // Only red differs between the palette's entries, so it tells which index was
                    // used: index 3 reads palette[9], which is 40.
                    EXPECT_EQ(bitmap->At(x, y), Argb(kOpaque, palette[indexes[x] * 3u], 0, 0))
                        << int{depth} << "-bit, " << indexes.size() << " wide, at " << x;
                }
            }
        }
    }
}

TEST(ImageDecoder, BmpAndJpegComeOutOpaqueAtTheirTrueSize) {
    // Neither 100 nor 75 is a multiple of the 8-pixel JPEG block, so the decoder has to cut the
    // padding off. The last pixel is checked for that reason, with a tolerance because JPEG is
    // lossy. Red and blue are far enough apart to show a swap.
    for (const Bytes& file : {SolidBmp(100, 75, 0xC08040), SolidJpeg(100, 75, 0xC08040)}) {
        const auto bitmap = Decode(file);
        ASSERT_TRUE(bitmap);
        EXPECT_EQ(bitmap->Bounds(), IntRect::OfSize(100, 75));
        const Pixel corner = bitmap->At(99, 74);
        EXPECT_EQ(AlphaOf(corner), kOpaque);
        EXPECT_NEAR(RedOf(corner), 0xC0, 4);
        EXPECT_NEAR(BlueOf(corner), 0x40, 4);
    }
}

TEST(ImageDecoder, TruncatedAndHugeFilesAreRefused) {
    const Bytes png = PngSample{.height = 40, .row = Bytes(8, 77)}.Encode();
    for (const Bytes& file : {png, SolidBmp(9, 9, 0), SolidJpeg(64, 64, 0)}) {
        // A cut at 30 bytes falls inside the CRC of the PNG's header chunk, which ends at byte 33.
        for (const size_t size : {size_t{0}, size_t{2}, size_t{30}, file.size() / 2}) {
            EXPECT_FALSE(Decode(ByteView{file}.first(size))) << size;
            EXPECT_FALSE(Decode(ByteView{file}.first(size), ImageOrigin::OwnVolume)) << size;
        }
    }
    for (const uint32_t side : {0u, 5000u, 0x7FFFFFFFu}) {
        const Bytes huge = PngSample{.width = side, .claimedHeight = side, .row = Bytes(8)}.Encode();
        EXPECT_FALSE(Decode(huge)) << side;
        EXPECT_FALSE(Decode(huge, ImageOrigin::OwnVolume)) << side;
        Bytes bmp = SolidBmp(9, 9, 0);
        // One 64-bit write covers the BMP's width at offset 18 and its height at offset 22.
        WriteAt(bmp, 18, uint64_t{side} << 32 | side);
        EXPECT_FALSE(Decode(bmp)) << side;
    }
}

// The picture file: "BPIC", a count, {id, offset, size} for each picture, then the PNG files.
TEST(ImageDecoder, EveryPictureOfTheBuildKeepsItsPixelsAndItsRepeatedRowsShared) {
    const Bytes file = ReadHostFile(BuildPath("generated/resources/pictures.bin"));
    ByteReader in{file};
    in.Skip(sizeof(uint32_t));
    const uint32_t count = in.U32();
    size_t sharing = 0;
    for (uint32_t n = 0; n < count && in.Ok(); ++n) {
        const uint32_t id = in.U32();
        const uint32_t offset = in.U32();
        // Offsets count from the start of the file, not from the end of the table.
        const ByteView png = ByteView{file}.subspan(offset, in.U32());
        const Reference reference = DecodeWithLibpngAlone(png);
        ASSERT_FALSE(reference.pixels.empty()) << id;
        const bool opaque = std::all_of(reference.pixels.begin(), reference.pixels.end(),
                                        [](Pixel pixel) { return AlphaOf(pixel) == kOpaque; });
        for (const ImageOrigin origin : {ImageOrigin::Outside, ImageOrigin::OwnVolume}) {
            const auto bitmap = Decode(png, origin);
            ASSERT_TRUE(bitmap) << id;
            // The sizes must agree before rows are compared, or the comparison could run past the
            // reference pixels.
            ASSERT_EQ(bitmap->Bounds(), IntRect::OfSize(reference.width, reference.height)) << id;
            size_t wrong = 0;
            for (int y = 0; y < bitmap->Height(); ++y) {
                // Rows are fetched one at a time, since a bitmap that shares repeated rows need
                // not hold them all in sequence.
                const Pixel* row = bitmap->Row(y);
                const Pixel* expected =
                    &reference.pixels[static_cast<size_t>(y) * static_cast<size_t>(reference.width)];
                wrong += !std::equal(row, row + bitmap->Width(), expected);
            }
            EXPECT_EQ(wrong, 0u) << "rows of picture " << id;
            EXPECT_EQ(bitmap->IsOpaque(), opaque) << id;
            sharing += bitmap->StoredBytes() < bitmap->ByteCount();
        }
    }
    // A table that ends early stops the loop quietly, and this turns it into a failure.
    EXPECT_TRUE(in.Ok());
    EXPECT_GT(sharing, 0u);  // The panels and bands.
}

TEST(ImageDecoder, OnlyPicturesOfTheOwnVolumeGoWithoutChecksums) {
    const Bytes png = PngSample{.width = 64, .height = 64, .row = Bytes(256, 90)}.Encode();
    // Before the last chunk, IEND, the data's CRC, and before that the compressed data's Adler-32.
    constexpr size_t kEndChunk = 12;
    const size_t crc = png.size() - kEndChunk - sizeof(uint32_t);
    // The first byte of each checksum is damaged in turn. The chunk's CRC also covers the
    // Adler-32, so the second case breaks both.
    for (const size_t damaged : {crc, crc - sizeof(uint32_t)}) {
        Bytes file = png;
        file[damaged] ^= 1;
        EXPECT_FALSE(Decode(file)) << damaged;
        const auto bitmap = Decode(file, ImageOrigin::OwnVolume);
        ASSERT_TRUE(bitmap) << damaged;
        EXPECT_EQ(bitmap->At(63, 63), Decode(png)->At(63, 63));
    }
}

TEST(ImageDecoder, ALackOfMemoryIsNoCrash) {
    platform::PowerOn();
    // At four bytes a pixel, 256 by 256 pixels need 262,144 bytes, well over the limit set below.
    const Bytes jpeg = SolidJpeg(256, 256, 0);
    platform::FailPoolAllocationsAbove(100'000);
    EXPECT_FALSE(Decode(jpeg));
}

}  // namespace
}  // namespace raster
