#include "gui/raster/image_decoder.h"

#include <gtest/gtest.h>

#include "gui/raster/png_decoder.h"
#include "tests/gui/sample_images.h"
#include "tests/platform/machine.h"
#include "tests/platform/memory.h"
#include "tests/support/paths.h"

namespace raster {
namespace {

std::optional<Bitmap> Decode(ByteView file) {
    platform::PowerOn();
    MemoryStream stream{file};
    return CreateImageDecoder(stream)->Decode(stream);
}

TEST(ImageDecoder, PngOfEveryColorTypeBecomesPremultipliedPixels) {
    const struct {
        PngSample png;
        Pixel first, second;
    } cases[] = {
        {{.colorType = 6, .row = {255, 128, 0, 255, 200, 100, 0, 128}}, 0xFFFF8000, 0x80643200},
        {{.colorType = 2, .row = {1, 2, 3, 4, 5, 6}}, 0xFF010203, 0xFF040506},
        {{.depth = 16, .colorType = 0, .row = {0x12, 0x34, 0xFF, 0xFF}}, 0xFF121212, 0xFFFFFFFF},
        {{.colorType = 4, .row = {90, 0, 90, 255}}, 0, 0xFF5A5A5A},
        {{.depth = 1, .colorType = 3, .row = {0x40}, .palette = {9, 9, 9, 7, 8, 9}, .alphas = {0}}, 0, 0xFF070809},
    };
    for (const auto& [png, first, second] : cases) {
        const auto bitmap = Decode(png.Encode());
        ASSERT_TRUE(bitmap) << int{png.colorType};
        EXPECT_EQ(bitmap->At(0, 0), first);
        EXPECT_EQ(bitmap->At(1, 0), second);
        EXPECT_EQ(bitmap->IsOpaque(), AlphaOf(first & second) == kOpaque);
    }
}

// The plain reader must give libpng's pixels to the bit, and its opacity.
void ExpectLibpngPixels(const std::optional<Bitmap>& plain, ByteView file) {
    MemoryStream stream{file};
    const auto reference = DecodePngWithLibpng(stream);
    ASSERT_TRUE(plain && reference);
    EXPECT_EQ(plain->Bounds(), reference->Bounds());
    EXPECT_EQ(plain->IsOpaque(), reference->IsOpaque());
    EXPECT_TRUE(std::ranges::equal(plain->AsBytes(), reference->AsBytes()));
}

TEST(ImageDecoder, EveryPictureOfTheBuildReadsPlainlyAsLibpngReadsIt) {
    platform::PowerOn();
    const Bytes pictures = ReadHostFile(BuildPath("generated/resources/pictures.bin"));
    ByteReader in{pictures};
    in.Skip(sizeof(uint32_t));  // The signature.
    const uint32_t count = in.U32();
    ASSERT_GT(count, 100u);
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t id = in.U32();
        const uint32_t offset = in.U32();
        const auto png = Slice(ByteView{pictures}, offset, in.U32());
        ASSERT_TRUE(in.Ok() && png);
        SCOPED_TRACE(id);
        ExpectLibpngPixels(DecodePlainPng(*png), *png);
    }
}

TEST(ImageDecoder, EveryFilterOfEveryPlainKindGivesLibpngsPixels) {
    platform::PowerOn();
    const Bytes filters = {0, 1, 2, 3, 4, 4, 3, 2, 1};
    const PngSample cases[] = {
        {.width = 3,
         .height = 9,
         .colorType = 6,
         .row = {250, 3, 128, 200, 7, 255, 0, 1, 90, 40, 180, 0},
         .filters = filters},
        {.width = 3, .height = 9, .colorType = 2, .row = {250, 3, 128, 200, 7, 255, 0, 1, 90}, .filters = filters},
        {.width = 5,
         .height = 9,
         .colorType = 3,
         .row = {0, 1, 2, 1, 7},
         .filters = filters,
         .palette = {9, 9, 9, 7, 8, 9, 200, 100, 50},
         .alphas = {0, 128}},
        {.width = 11,
         .height = 9,
         .depth = 2,
         .colorType = 3,
         .row = {0x1B, 0xE4, 0x93},
         .filters = filters,
         .palette = {9, 9, 9, 7, 8, 9, 200, 100, 50, 1, 2, 3}},
    };
    for (const PngSample& png : cases) {
        SCOPED_TRACE(int{png.colorType});
        const Bytes file = png.Encode();
        ExpectLibpngPixels(DecodePlainPng(file), file);
    }
}

TEST(ImageDecoder, WhatIsNotPlainIsLeftToLibpng) {
    platform::PowerOn();
    const Bytes plain = PngSample{.height = 3, .row = Bytes(8, 77)}.Encode();
    Bytes badCrc = plain;
    badCrc[29] ^= 1;  // The last byte of the header's check.
    Bytes badFilter = PngSample{.height = 2, .row = Bytes(8, 77), .filters = {5}}.Encode();
    const Bytes cases[] = {
        PngSample{.depth = 16, .colorType = 0, .row = {0x12, 0x34, 0xFF, 0xFF}}.Encode(),
        PngSample{.colorType = 2, .row = {1, 2, 3, 4, 5, 6}, .alphas = {0, 1, 0, 2, 0, 3}}.Encode(),
        PngSample{.colorType = 0, .row = {9, 200}}.Encode(),
        PngSample{.colorType = 3, .row = {0, 1}}.Encode(),  // No palette.
        badCrc,
        badFilter,
        ToBytes(ByteView{plain}.first(plain.size() - 20)),  // The data ends early.
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(DecodePlainPng(cases[i]));
        MemoryStream stream{cases[i]};
        const auto reference = DecodePngWithLibpng(stream);
        const auto decoded = Decode(cases[i]);
        ASSERT_EQ(decoded.has_value(), reference.has_value());
        if (decoded) {
            EXPECT_TRUE(std::ranges::equal(decoded->AsBytes(), reference->AsBytes()));
        }
    }
}

TEST(ImageDecoder, BmpAndJpegComeOutOpaqueAtTheirTrueSize) {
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
        for (const size_t size : {size_t{0}, size_t{2}, size_t{30}, file.size() / 2}) {
            EXPECT_FALSE(Decode(ByteView{file}.first(size))) << size;
        }
    }
    for (const uint32_t side : {0u, 5000u, 0x7FFFFFFFu}) {
        EXPECT_FALSE(Decode(PngSample{.width = side, .claimedHeight = side, .row = Bytes(8)}.Encode())) << side;
        Bytes bmp = SolidBmp(9, 9, 0);
        WriteAt(bmp, 18, uint64_t{side} << 32 | side);
        EXPECT_FALSE(Decode(bmp)) << side;
    }
}

TEST(ImageDecoder, ALackOfMemoryIsNoCrash) {
    platform::PowerOn();
    const Bytes jpeg = SolidJpeg(256, 256, 0);
    platform::FailPoolAllocationsAbove(100'000);
    EXPECT_FALSE(Decode(jpeg));
}

}  // namespace
}  // namespace raster
