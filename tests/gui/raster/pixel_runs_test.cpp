/*
 * Draws one source bitmap by several routes and compares the resulting bytes: Canvas serves as the
 * reference, and DrawRuns and DrawRows must match it for the same clip, offset and alpha.
 * Patchwork makes reproducible sources with a known solid block, and Backdrop makes an opaque
 * picture to draw on or from. The remaining tests look at the runs themselves: their bounds, their
 * remeasuring after a write, and their equality for bitmaps that store repeated rows once.
 */
#include "gui/raster/pixel_runs.h"

#include <gtest/gtest.h>

#include <random>

#include "gui/raster/canvas.h"

namespace raster {
namespace {

// Columns 30 to 129 and rows 8 to 37, 3000 pixels in all, which lies wholly inside the 160 x 48
// patchwork. The opaque core that is found may be larger, but not smaller.
constexpr IntRect kBlock = IntRect::At(30, 8, 100, 30);

// Stretches of transparent, opaque and translucent pixels of random lengths, with a solid block in the middle.
Bitmap Patchwork(unsigned seed) {
    // The same seed gives the same bitmap, so a test can call this twice to get two identical
    // targets.
    constexpr int kWidth = 160;
    constexpr int kHeight = 48;
    std::mt19937 random{seed};
    Bitmap bitmap;
    bitmap.Allocate(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        Pixel* row = bitmap.Row(y);
        // The inner loop moves x on, so this loop has no step of its own. Each stretch is 1 to 12
        // pixels long and is cut at the right edge.
        for (int x = 0; x < kWidth;) {
            const int length = static_cast<int>(random() % 12) + 1;
            // Opaque stands twice in the table, so about half of the stretches are opaque, a
            // quarter transparent and a quarter translucent.
            const uint32_t alpha = std::array<uint32_t, 4>{0, 0xFF, 0xFF, 0x60}[random() % 4];
            const Pixel pixel = Premultiply(WithAlpha(random(), alpha));
            for (const int end = std::min(x + length, kWidth); x < end; ++x) row[x] = pixel;
        }
    }
    // This comes after the random stretches, so nothing can punch a hole into the block.
    bitmap.Erase(kBlock, 0xFF336699);
    return bitmap;
}

Bitmap Backdrop() {
    Bitmap target;
    target.Allocate(200, 60);
    for (int y = 0; y < target.Height(); ++y) {
        // The largest sum, 199 * 977 + 59 * 131 = 202152, stays below the alpha byte, so every
        // pixel remains opaque while neighbouring pixels still differ.
        for (int x = 0; x < target.Width(); ++x) target.Row(y)[x] = Premultiply(0xFF000000 | (x * 977 + y * 131));
    }
    return target;
}

TEST(PixelRuns, RunsAndRowsDrawExactlyWhatTheCanvasDrawsAndTheCoreIsOpaque) {
    for (const unsigned seed : {1u, 2u, 3u}) {
        const Bitmap source = Patchwork(seed);
        const PixelRuns& runs = source.Runs(source.Bounds());
        const IntRect core = runs.OpaqueCore();
        // An empty core would pass the pixel loop below without checking anything, so its size is
        // tested first.
        ASSERT_GE(core.Width() * core.Height(), kBlock.Width() * kBlock.Height()) << "seed " << seed;
        for (int y = core.top; y < core.bottom; ++y) {
            for (int x = core.left; x < core.right; ++x) ASSERT_EQ(AlphaOf(source.At(x, y)), kOpaque);
        }

        // At full alpha the opaque runs need no blending, while 100 forces even those to be mixed
        // with the backdrop.
        for (const uint8_t alpha : {kOpaque, uint8_t{100}}) {
            const IntRect area{25, 3, 170, 50};  // Cuts the source on its left, top and right.
            Bitmap byCanvas = Backdrop();
            Canvas canvas{byCanvas};
            canvas.ClipRect(area);
            // The source covers x 20 to 179 and y -4 to 43. After the clip, its columns 5 to 149
            // and rows 7 to 47 are left. The colour passes on nothing but the alpha.
            canvas.DrawBitmap(source, 20, -4, {.color = WithAlpha(0, alpha)});
            Bitmap byRuns = Backdrop();
            DrawRuns(byRuns, area, source, 20, -4, runs, alpha);
            EXPECT_TRUE(std::ranges::equal(byCanvas.AsBytes(), byRuns.AsBytes()))
                << "seed " << seed << " alpha " << int{alpha};
            Bitmap byRows = Backdrop();
            DrawRows(byRows, area, source, 20, -4, alpha);
            EXPECT_TRUE(std::ranges::equal(byCanvas.AsBytes(), byRows.AsBytes()))
                << "seed " << seed << " alpha " << int{alpha};
        }
    }
}

TEST(PixelRuns, RowsOfAnOpaqueSourceAreCopiedAsTheCanvasCopiesThem) {
    Bitmap source = Backdrop();
    // The flag agrees with the pixels, as Backdrop writes alpha 0xFF throughout.
    source.SetOpaque(true);
    for (const uint8_t alpha : {kOpaque, uint8_t{100}}) {
        const IntRect area{-5, 10, 150, 200};  // Reaches past the target on its left and bottom.
        Bitmap byCanvas = Patchwork(4);
        Canvas canvas{byCanvas};
        canvas.ClipRect(area);
        // Source column 30 falls on target column 0 and source row 3 on target row 10, so both
        // offsets into the source have to be right.
        canvas.DrawBitmap(source, -30, 7, {.color = WithAlpha(0, alpha)});
        Bitmap byRows = Patchwork(4);
        DrawRows(byRows, area, source, -30, 7, alpha);
        EXPECT_TRUE(std::ranges::equal(byCanvas.AsBytes(), byRows.AsBytes())) << "alpha " << int{alpha};
    }
}

// The first Runs call comes before the write, so that runs kept from it would show up as a wrong
// answer in the second.
TEST(PixelRuns, AreMeasuredAgainAfterTheirBitmapIsWritten) {
    Bitmap bitmap;
    bitmap.Allocate(64, 64);
    bitmap.Erase(kBlack);
    EXPECT_EQ(bitmap.Runs(bitmap.Bounds()).OpaqueCore(), bitmap.Bounds());

    bitmap.Row(10)[20] = 0;
    const PixelRuns& runs = bitmap.Runs(bitmap.Bounds());
    EXPECT_FALSE(runs.OpaqueCore().Contains(IntRect::At(20, 10, 1, 1)));
    // The hole at column 20 splits the row into 0 to 20 and 21 to 64. The end of a run is
    // exclusive.
    ASSERT_EQ(runs.Row(10).size(), 2u);
    EXPECT_EQ(runs.Row(10)[0].end, 20);
    EXPECT_EQ(runs.Row(10)[1].start, 21);

    // Outside the area the pixels count as transparent.
    EXPECT_TRUE(bitmap.Runs({0, 0, 64, 32}).Row(40).empty());
}

TEST(PixelRuns, OfSharedRowsAreThoseOfTheSamePixelsUnshared) {
    constexpr int kBand = 8;
    const Bitmap patchwork = Patchwork(5);
    Bitmap banded;
    banded.Allocate(patchwork.Width(), patchwork.Height());
    for (int y = 0; y < banded.Height(); ++y) {
        // The division rounds down to the first row of the band: row 13 takes the pixels of row 8.
        const Pixel* from = patchwork.Row(y / kBand * kBand);
        std::copy(from, from + banded.Width(), banded.Row(y));
    }
    Bitmap shared;
    shared.Allocate(banded.Width(), banded.Height());
    std::ranges::copy(banded.AsBytes(), reinterpret_cast<uint8_t*>(shared.Pixels()));
    shared.ShareRepeatedRows();
    // Without any row actually shared, the comparison below would only set two plain bitmaps
    // against each other.
    ASSERT_LT(shared.StoredBytes(), banded.ByteCount());

    // Starting inside a band, whose first row in the area has no row above it to take runs from.
    for (const IntRect area : {shared.Bounds(), IntRect{12, 5, 150, 45}}) {
        const PixelRuns& expected = banded.Runs(area);
        const PixelRuns& measured = shared.Runs(area);
        // This covers the rows outside the area too, where both bitmaps must agree as well.
        for (int y = 0; y < shared.Height(); ++y) {
            const auto want = expected.Row(y);
            const auto got = measured.Row(y);
            ASSERT_EQ(got.size(), want.size()) << "row " << y;
            for (size_t i = 0; i < got.size(); ++i) {
                EXPECT_EQ(std::tie(got[i].start, got[i].end, got[i].opaque, got[i].flat),
                          std::tie(want[i].start, want[i].end, want[i].opaque, want[i].flat))
                    << "row " << y << " run " << i;
            }
        }
        EXPECT_EQ(measured.OpaqueCore(), expected.OpaqueCore());
    }
}

}  // namespace
}  // namespace raster
