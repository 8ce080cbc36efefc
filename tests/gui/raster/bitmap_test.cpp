/*
 * Checks that a bitmap may keep equal rows once without anyone noticing. Bitmaps are built, their
 * repeated rows shared, and then their pixels, sizes and drawn results compared with those of an
 * unshared twin. A write, or a read of all bytes as one block, has to end the sharing first.
 */
#include "gui/raster/bitmap.h"

#include <gtest/gtest.h>

#include <vector>

#include "gui/raster/canvas.h"
#include "gui/raster/pixel_runs.h"

namespace raster {
namespace {

constexpr int kWidth = 300;
constexpr int kHeight = 100;

// A panel as the artwork draws them: distinct rows at the top and bottom edges and one row repeated in between, with a
// translucent border so that drawing it blends.
Bitmap Panel() {
    Bitmap bitmap;
    bitmap.Allocate(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        Pixel* row = bitmap.Row(y);
        const bool edge = y < 2 || y >= kHeight - 2;
        for (int x = 0; x < kWidth; ++x) {
            const bool side = x < 3 || x >= kWidth - 3;
            // An edge row's colour depends on y, the middle rows only on x. So 4 edge rows and one
            // middle row are distinct, 5 of 100.
            row[x] = edge ? Premultiply(Argb(0x80, x, y * 7, 90)) : side ? 0x40102030 : 0xFF336699 + x % 5;
        }
    }
    return bitmap;
}

std::vector<Pixel> PixelsOf(const Bitmap& bitmap) {
    std::vector<Pixel> pixels;
    for (int y = 0; y < bitmap.Height(); ++y) {
        for (int x = 0; x < bitmap.Width(); ++x) pixels.push_back(bitmap.At(x, y));
    }
    return pixels;
}

// Takes its bitmap by value, so the caller's own picture stays unshared.
Bitmap Shared(Bitmap bitmap) {
    bitmap.ShareRepeatedRows();
    return bitmap;
}

TEST(SharedRows, KeepEveryPixelInLessRoomWhenThatSavesEnough) {
    struct Case {
        const char* name;
        Bitmap bitmap;
        size_t distinctRows;  // 0: not worth sharing.
    };
    Bitmap flat;
    flat.Allocate(kWidth, kHeight);
    flat.Erase(0xFF102030);
    Bitmap small;
    small.Allocate(40, 40);
    small.Erase(0xFF102030);
    Bitmap noise;
    noise.Allocate(kWidth, kHeight);
    // One white pixel on the diagonal makes each row differ from the others.
    for (int y = 0; y < kHeight; ++y) noise.Row(y)[y] = 0xFFFFFFFF;

    Case cases[] = {{"panel", Panel(), 5},
                    {"flat", std::move(flat), 1},
                    {"small", std::move(small), 0},
                    {"no repeats", std::move(noise), 0}};
    for (Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Taken first, because sharing changes the bitmap in place.
        const std::vector<Pixel> before = PixelsOf(test.bitmap);
        test.bitmap.ShareRepeatedRows();
        EXPECT_EQ(PixelsOf(test.bitmap), before);
        // Shared, the panel holds 5 rows of memory instead of 100. Where sharing is refused, the
        // full size must remain.
        const size_t stored = test.distinctRows ? test.distinctRows * test.bitmap.RowBytes() : test.bitmap.ByteCount();
        EXPECT_EQ(test.bitmap.StoredBytes(), stored);
    }
}

TEST(SharedRows, AWriteOrAReadAsOneBlockGivesEachRowItsOwnMemory) {
    const Bitmap original = Panel();
    Bitmap bitmap = Shared(Panel());
    // Without this the rest could pass on a bitmap that never shared anything.
    ASSERT_LT(bitmap.StoredBytes(), bitmap.ByteCount());

    // Row 50 lies among the repeated ones. Writing into their common memory would erase the same
    // five pixels in rows 49 and 51 too.
    bitmap.Erase(IntRect::At(10, 50, 5, 1), kTransparent);
    EXPECT_EQ(bitmap.StoredBytes(), bitmap.ByteCount());
    for (int y : {49, 50, 51}) {
        for (int x = 0; x < kWidth; ++x) {
            const bool erased = y == 50 && x >= 10 && x < 15;
            ASSERT_EQ(bitmap.At(x, y), erased ? kTransparent : original.At(x, y)) << x << ", " << y;
        }
    }

    const Bitmap read = Shared(Panel());
    // The rows must lie one after the other here, as a caller walks straight through the block.
    const std::span<const uint8_t> bytes = read.AsBytes();
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), original.AsBytes().begin()));

    Bitmap moved = Shared(Panel());
    const Bitmap taken = std::move(moved);
    EXPECT_EQ(PixelsOf(taken), PixelsOf(original));
    // Moving has to hand over the shared rows and leave the source empty, not pointing at them.
    EXPECT_TRUE(moved.IsEmpty());
}

// Each way of drawing a picture reads its rows: copied, blended by runs, and stretched between pixels.
TEST(SharedRows, DrawTheSameAsRowsOfTheirOwn) {
    const Bitmap original = Panel();
    const Bitmap shared = Shared(Panel());
    ASSERT_LT(shared.StoredBytes(), shared.ByteCount());

    const auto draw = [](const Bitmap& picture) {
        Bitmap target;
        target.Allocate(kWidth * 2, kHeight * 3);
        target.Erase(0xFF808080);
        Canvas canvas{target};
        canvas.DrawBitmap(picture, 0, 0);
        // The source takes in one edge row and the repeated ones. The scale is not a whole number,
        // so neighbouring rows are mixed.
        canvas.DrawBitmapRect(picture, IntRect::At(1, 1, 290, 97), IntRect::At(7, kHeight, 583, 187));
        PixelRuns runs;
        runs.Measure(picture, picture.Bounds());
        // Drawn to the right of the first copy, in the target's free half.
        DrawRuns(target, target.Bounds(), picture, kWidth, 3, runs, 200);
        return PixelsOf(target);
    };
    EXPECT_EQ(draw(shared), draw(original));
}

}  // namespace
}  // namespace raster
