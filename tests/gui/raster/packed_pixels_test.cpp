/*
 * Packs bitmaps and checks that unpacking returns the same pixels and that the packed form stays
 * within a size limit. Each test powers on the machine, fills a Bitmap, packs it and reads it back
 * through Unpacked, which also checks the order, width and number of the rows.
 */
#include "gui/raster/packed_pixels.h"

#include <gtest/gtest.h>

#include "tests/platform/machine.h"

namespace raster {
namespace {

constexpr Pixel kA = 0xFF102030;
constexpr Pixel kB = 0xFF405060;

std::vector<Pixel> Unpacked(const PackedPixels& packed) {
    std::vector<Pixel> pixels;
    int nextRow = 0;
    EXPECT_TRUE(packed.ForEachRow([&](int y, std::span<const Pixel> row) {
        // Rows must come from 0 upwards with no gap or repeat; the count after the loop catches
        // missing ones at the end.
        EXPECT_EQ(y, nextRow++);
        EXPECT_EQ(row.size(), size_t(packed.Width()));
        pixels.insert(pixels.end(), row.begin(), row.end());
    }));
    EXPECT_EQ(nextRow, packed.Height());
    return pixels;
}

TEST(PackedPixelsTest, GivesBackEveryPixelInItsRow) {
    platform::PowerOn();
    struct Case {
        const char* name;
        int width;
        std::vector<Pixel> pixels;
    };
    // The number of pixels must be a multiple of the width, as the height is derived from it: 9
    // pixels at width 3 make 3 rows, where the run of five kA ends inside the second.
    const Case cases[] = {
        {"one colour", 4, std::vector<Pixel>(12, kA)},
        {"no two alike", 3, {1, 2, 3, 4, 5, 6}},
        {"pairs, too short to repeat", 4, {kA, kA, kB, kB, kA, kA, kB, kB}},
        {"runs across the ends of rows", 3, {kA, kA, kA, kA, kA, kB, kB, kB, kB}},
        {"a run between single pixels", 5, {1, kA, kA, kA, kA, 2, 3, kB, kB, kB}},
        {"a single pixel", 1, {kB}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int height = int(c.pixels.size()) / c.width;
        Bitmap bitmap;
        ASSERT_TRUE(bitmap.Allocate(c.width, height));
        std::copy(c.pixels.begin(), c.pixels.end(), bitmap.Pixels());
        const auto packed = PackedPixels::Pack(bitmap);
        ASSERT_TRUE(packed);
        EXPECT_EQ(packed->Width(), c.width);
        EXPECT_EQ(packed->Height(), height);
        EXPECT_EQ(Unpacked(*packed), c.pixels);
        // At worst one word is added to what the pixels take.
        EXPECT_LE(packed->PackedBytes(), bitmap.ByteCount() + sizeof(uint32_t));
    }
}

TEST(PackedPixelsTest, AScreenOfFewColoursTakesLittleRoom) {
    platform::PowerOn();
    Bitmap screen;
    ASSERT_TRUE(screen.Allocate(1024, 768));
    screen.Erase(kA);
    screen.Erase(IntRect{100, 100, 900, 600}, kB);
    const auto packed = PackedPixels::Pack(screen);
    ASSERT_TRUE(packed);
    // No row has more than three runs of colour, so 768 rows have at most 2,304, against a limit
    // of 31,457 bytes.
    EXPECT_LT(packed->PackedBytes(), screen.ByteCount() / 100);
    const std::vector<Pixel> pixels = Unpacked(*packed);
    EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), screen.Pixels()));
}

}  // namespace
}  // namespace raster
