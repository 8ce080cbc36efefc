#include "gui/raster/image_decoder.h"

#include <gtest/gtest.h>

#include "tests/gui/sample_images.h"
#include "tests/platform/machine.h"
#include "tests/platform/memory.h"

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
