/*
 * Checks the raster code at two levels. The row functions, which lay pixels in groups, are
 * compared pixel by pixel with the plain formula or with the same work done in smaller parts. The
 * canvas is checked by what it leaves in a bitmap: its ink rectangle, its covered area, or single
 * pixels at telling places. The last tests compare glyph measures with FreeType's own and check
 * when the built-in typeface is opened.
 */
#include "gui/raster/canvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <numeric>
#include <random>

#include "gui/raster/outline.h"
#include "gui/raster/rows.h"
#include "gui/raster/typeface.h"
#include "tests/platform/machine.h"
#include "tests/support/paths.h"

namespace raster {
namespace {

constexpr Color kRed = 0xFFFF0000;
constexpr Color kBlue = 0xFF0000FF;

Bitmap Blank(int width, int height, Color color = kTransparent) {
    Bitmap bitmap;
    bitmap.Allocate(width, height);
    bitmap.Erase(color);
    return bitmap;
}

// Gives each test a clear 100 by 80 bitmap and a canvas that draws into it. A test that draws
// several times erases the bitmap in between, since Ink and CoveredArea look at all of it.
class CanvasTest : public testing::Test {
protected:
    CanvasTest() { platform::PowerOn(); }

    // Grows a rectangle around the pixels that are not zero. It stays empty if there are none.
    IntRect Ink() const {
        IntRect ink;
        ForEachPixel([&](int x, int y) { ink = bitmap.At(x, y) != 0 ? ink.Union(IntRect::At(x, y, 1, 1)) : ink; });
        return ink;
    }
    // Sums alpha as a fraction, so a pixel half covered by an edge counts as half. With opaque
    // paint the sum comes close to the shape's true area.
    double CoveredArea() const {
        double area = 0;
        ForEachPixel([&](int x, int y) { area += AlphaOf(bitmap.At(x, y)) / 255.0; });
        return area;
    }
    template <typename Visit>
    void ForEachPixel(Visit visit) const {
        for (int y = 0; y < bitmap.Height(); ++y) {
            for (int x = 0; x < bitmap.Width(); ++x) visit(x, y);
        }
    }

    Bitmap bitmap = Blank(100, 80);
    // Declared after the bitmap, which has to exist before a canvas can refer to it.
    Canvas canvas{bitmap};
};

TEST(Blending, StaysWithinOneStepOfTheExactResultAndKeepsOpaquePixelsOpaque) {
    for (uint32_t alpha = 0; alpha <= kOpaque; ++alpha) {
        const Color color = Argb(alpha, 250, 100, 3);
        // An odd width takes the paired loop and its tail.
        Bitmap filled = Blank(3, 1, 0xFF20FF80);
        Bitmap blitted = Blank(3, 1, 0xFF20FF80);
        Canvas{filled}.DrawPaint({.color = color});
        Canvas{blitted}.DrawBitmap(Blank(3, 1, color), 0, 0);
        // Pixel 1 belongs to a pair and pixel 2 is the tail.
        for (const Pixel pixel : {filled.At(1, 0), filled.At(2, 0), blitted.At(1, 0), blitted.At(2, 0)}) {
            const auto exact = [alpha](double top, double below) {
                // For alpha 128 and red this gives (250 * 128 + 32 * 127) / 255, about 141.4. The
                // row code may round, but not stray further than 1.5 from it.
                return (top * alpha + below * (255 - alpha)) / 255;
            };
            // Exact, unlike the colours: a small loss here would add up with each layer and make
            // the screen translucent.
            ASSERT_EQ(AlphaOf(pixel), kOpaque);
            ASSERT_NEAR(RedOf(pixel), exact(250, 0x20), 1.5);
            ASSERT_NEAR(GreenOf(pixel), exact(100, 0xFF), 1.5);
            ASSERT_NEAR(BlueOf(pixel), exact(3, 0x80), 1.5);
        }
    }
}

// Writes out runs of length and value: {2, 0}, {1, 0x80} becomes 0, 0, 0x80.
std::vector<uint8_t> Coverage(std::initializer_list<std::pair<int, uint8_t>> runs) {
    std::vector<uint8_t> coverage;
    for (const auto& [length, value] : runs) coverage.insert(coverage.end(), static_cast<size_t>(length), value);
    return coverage;
}

// Text is drawn through a coverage mask, whose rows pass over empty runs and fill fully covered ones at once. Every
// length of each row is laid as well, before a guard that must stay as it is, since a row's last pixels are laid as a
// group that may reach back over those already laid.
TEST(Blending, ACoverageMaskLaysTheColourScaledByEachCoverageOverWhatIsBelow) {
    constexpr Pixel kGuard = 0x12345678;
    std::vector<uint8_t> everyValue(kOpaque + 1);
    std::iota(everyValue.begin(), everyValue.end(), 0);
    const std::vector<uint8_t> rows[] = {
        everyValue,
        Coverage({{11, 0}, {5, kOpaque}, {1, 0x80}, {9, 0}, {1, kOpaque}, {16, 0}, {1, 3}, {2, kOpaque}}),
        Coverage({{1, kOpaque}, {8, 0}, {1, 1}, {7, 0}, {8, kOpaque}, {3, 0xFE}, {17, 0}}),
        Coverage({{24, 0}, {1, 0x40}}),
        Coverage({{7, 0}}),
    };
    for (const Pixel pixel : {Premultiply(0xFF3070F0), Premultiply(0x9030F070)}) {
        // Something opaque, something translucent and nothing at all, since what is below has an
        // alpha of its own that must come out right.
        for (const Pixel below : {Pixel{0xFF20FF80}, Premultiply(0x40FF2080), Pixel{0}}) {
            for (const std::vector<uint8_t>& coverage : rows) {
                // Starts at 0, where the guard is the whole row and nothing may be written.
                for (size_t count = 0; count <= coverage.size(); ++count) {
                    std::vector<Pixel> row(count, below);
                    row.push_back(kGuard);
                    BlendCoverageRow(row.data(), coverage.data(), static_cast<int>(count), pixel);
                    for (size_t i = 0; i < count; ++i) {
                        // A coverage of 0 must leave the pixel exactly as it was, with no
                        // rounding. Any other coverage scales the colour first and then lays it
                        // over.
                        const Pixel expected =
                            coverage[i] == 0 ? below : Over(Scale(pixel, WeightOf(coverage[i])), below);
                        ASSERT_EQ(row[i], expected) << std::hex << pixel << " over " << below << std::dec << ", "
                                                    << count << " pixels, at " << i;
                    }
                    ASSERT_EQ(row[count], kGuard) << count << " pixels";
                }
            }
        }
    }
}

// A glyph's rows are laid in one call, from a mask as wide as the glyph into a row as wide as the screen.
TEST(Blending, RowsOfCoverageLaidAtOnceComeOutAsEachRowLaidAlone) {
    constexpr int kCount = 12;
    constexpr ptrdiff_t kCoverageStride = 15;
    constexpr ptrdiff_t kTargetStride = 40;
    constexpr int kRows = 3;
    std::vector<uint8_t> coverage(kRows * kCoverageStride);
    // The index i * 7 % 5 runs through 0, 2, 4, 1, 3, so empty, partial and full coverage stand
    // side by side.
    for (size_t i = 0; i < coverage.size(); ++i)
        coverage[i] = std::array<uint8_t, 5>{0, kOpaque, 0x80, 0, 7}[i * 7 % 5];
    const Pixel pixel = Premultiply(0xC03070F0);
    std::vector<Pixel> atOnce(kRows * kTargetStride, 0xFF20FF80);
    std::vector<Pixel> alone = atOnce;
    // Both starts lie inside their buffers, at 2 and 1, and the count is smaller than either
    // stride. Reading or writing on past a row's end would show.
    BlendCoverageRows(atOnce.data() + 2, kTargetStride, coverage.data() + 1, kCoverageStride, kCount, kRows, pixel);
    for (int row = 0; row < kRows; ++row) {
        BlendCoverageRow(alone.data() + 2 + row * kTargetStride, coverage.data() + 1 + row * kCoverageStride, kCount,
                         pixel);
    }
    // Compares the whole buffers, so the pixels between the rows must be untouched too.
    EXPECT_EQ(atOnce, alone);
    // Two calls that both draw nothing would be equal as well.
    EXPECT_NE(atOnce, std::vector<Pixel>(atOnce.size(), 0xFF20FF80));
}

// The frame of a control is a small mask stretched to its width, laid a row at a time.
TEST(Blending, AStretchedRowOfCoverageIsItsTwoEndsWithTheMiddleValueBetweenThem) {
    const std::vector<uint8_t> coverage = {0, 0x40, kOpaque, 0x90, 0x20, 0};  // The middle value is 0x90.
    constexpr int kMiddle = 3;
    constexpr int kStretch = 5;
    const int width = static_cast<int>(coverage.size());
    const Pixel pixel = Premultiply(0xE05090C0);
    // In turn: the whole row, a start within the left end, only the middle, only the left end,
    // only the right end, and an end far beyond the row.
    for (const auto& [first, end] : {std::pair{0, 11}, {2, 11}, {4, 7}, {0, 3}, {9, 11}, {1, 30}}) {
        std::vector<Pixel> stretched(16, 0xFF204060);
        std::vector<Pixel> parts = stretched;
        // The target pointer already stands at the first column to draw, while first and end count
        // from the start of the stretched row.
        BlendStretchedCoverageRow(stretched.data() + first, coverage.data(), kMiddle, kStretch, width, first, end,
                                  pixel);
        std::vector<uint8_t> whole(coverage.begin(), coverage.begin() + kMiddle);
        // The middle value is added 5 times and comes once more with the right end. That makes 3 +
        // 5 + 3 = 11 values, 0x90 in six of them.
        whole.insert(whole.end(), kStretch, coverage[kMiddle]);
        whole.insert(whole.end(), coverage.begin() + kMiddle, coverage.end());
        // An end of 30 is cut to 11. The target has 16 pixels, so writing past the row's end would
        // make the two differ.
        const int stop = std::min(end, static_cast<int>(whole.size()));
        BlendCoverageRow(parts.data() + first, whole.data() + first, stop - first, pixel);
        EXPECT_EQ(stretched, parts) << first << " to " << end;
    }
}

// A focused row's highlight is laid over its panel while the panel's pixels are copied, in a loop of its own.
TEST(Blending, ATintLaidOverCopiedPixelsGivesWhatCopyingAndThenBlendingGives) {
    const std::vector<Pixel> from = {0xFF20FF80, 0xFF000000, 0xFFFFFFFF, 0xFF8040C0, 0xFF102030};
    // A translucent tint, an opaque one, none at all, and the faintest there is: the ends of the
    // range are where a shortcut or a rounding goes wrong.
    for (const Color color : {Color{0x381CECFE}, Color{0xFF3070F0}, kTransparent, Color{0x01FFFFFF}}) {
        for (int count = 0; count <= static_cast<int>(from.size()); ++count) {
            // Both rows start as the same junk, so a pixel written beyond the count shows up in
            // the comparison.
            std::vector<Pixel> tinted(from.size(), 0x12345678);
            std::vector<Pixel> blended = tinted;
            CopyTintedRow(tinted.data(), from.data(), count, Premultiply(color));
            CopyRow(blended.data(), from.data(), count);
            BlendColorRow(blended.data(), count, Premultiply(color));
            ASSERT_EQ(tinted, blended) << std::hex << color << std::dec << ", " << count << " pixels";
        }
    }
}

// Fills of every length up to past two of the blocks that are stored at once, each between guards that stay untouched.
TEST(Blending, AFillWritesExactlyTheCountOfPixels) {
    constexpr int kLongest = 69;
    constexpr Pixel kGuard = 0x12345678;
    constexpr Pixel kFill = 0xFF3070F0;
    for (int count = 0; count <= kLongest; ++count) {
        std::vector<Pixel> row(kLongest + 2, kGuard);
        // Starts one pixel in, so that there is a guard before the fill as well as after it.
        FillRow(row.data() + 1, count, kFill);
        for (int i = 0; i < static_cast<int>(row.size()); ++i) {
            ASSERT_EQ(row[static_cast<size_t>(i)], i >= 1 && i <= count ? kFill : kGuard)
                << count << " pixels, at " << i;
        }
    }
}

// Neighbouring pixels of every alpha, and of different alphas, so that each pixel of a group blended at once needs its
// own weight, over many shades below, with an odd number at the end, also weighted as a layer that is partly seen; and
// each of them as one colour over the row.
TEST(Blending, RowsOfPixelsAndOfOneColourComeOutAsEachPixelLaidOverItsOwn) {
    // Two runs through the 256 alphas and 3 more, 515 in all, which leaves a remainder for groups
    // of two, four or eight.
    constexpr int kCount = 2 * (kOpaque + 1) + 3;
    // A fixed seed gives the same colours in each run, so a failure can be repeated.
    std::mt19937 random{6};
    std::vector<Pixel> sources(kCount);
    std::vector<Pixel> below(kCount);
    for (int i = 0; i < kCount; ++i) {
        // Even places count up and odd ones down: 0, 255, 1, 254 and so on. The mask brings the
        // last three back into range, where 256 becomes 0.
        const uint32_t alpha = static_cast<uint32_t>(i % 2 ? kOpaque - i / 2 : i / 2) & kOpaque;
        sources[static_cast<size_t>(i)] = Premultiply(WithAlpha(random(), alpha));
        below[static_cast<size_t>(i)] = Argb(kOpaque, i & kOpaque, kOpaque - (i & kOpaque), (i * 7) & kOpaque);
    }
    std::vector<Pixel> blended = below;
    BlendRow(blended.data(), sources.data(), kCount);
    for (size_t i = 0; i < kCount; ++i) {
        ASSERT_EQ(blended[i], Over(sources[i], below[i])) << "pixel " << i << " of " << std::hex << sources[i];
    }
    // The faintest layer, one half seen and one almost opaque.
    for (const uint32_t weight : {WeightOf(1), WeightOf(0x80), WeightOf(0xFE)}) {
        std::vector<Pixel> weighted = below;
        // The weight must act on the source before it is laid over, not on the blended result.
        BlendWeightedRow(weighted.data(), sources.data(), kCount, weight);
        for (size_t i = 0; i < kCount; ++i) {
            ASSERT_EQ(weighted[i], Over(Scale(sources[i], weight), below[i]))
                << "pixel " << i << " weighted " << weight;
        }
    }
    // One colour of each alpha over the same row.
    for (const Pixel source : sources) {
        std::vector<Pixel> tinted = below;
        BlendColorRow(tinted.data(), kCount, source);
        for (size_t i = 0; i < kCount; ++i) {
            ASSERT_EQ(tinted[i], Over(source, below[i])) << "pixel " << i << " under " << std::hex << source;
        }
    }
}

// A width of 0 still draws a line one pixel thick. A line of width 4 around x 2 fills columns 0 to
// 3, and one of width 5 around y 2 fills rows 0 to 4.
TEST_F(CanvasTest, LinesWithoutAntiAliasingFillWholeRowsAndColumns) {
    const struct {
        Point from, to;
        float width;
        IntRect expected;
    } cases[] = {
        {{0, 9}, {100, 9}, 0, {0, 9, 100, 10}},
        {{99, 80}, {99, 0}, 0, {99, 0, 100, 80}},
        {{2, 0}, {2, 80}, 4, {0, 0, 4, 80}},
        {{10, 2}, {50, 2}, 5, {10, 0, 50, 5}},
    };
    for (const auto& [from, to, width, expected] : cases) {
        bitmap.Erase(kTransparent);
        canvas.DrawLine(from, to, {.strokeWidth = width});
        EXPECT_EQ(Ink(), expected);
        // Exact, so each pixel of the rectangle is fully covered: there are no soft edges and no
        // gaps.
        EXPECT_EQ(CoveredArea(), expected.Width() * expected.Height());
    }
}

TEST_F(CanvasTest, ShapesCoverTheirTrueArea) {
    canvas.DrawRoundRect({10, 10, 90, 70}, 20, {.antiAlias = true});
    // Four corners of radius 20 each lose a square less a quarter circle, together about 343 of
    // the 4800.
    EXPECT_NEAR(CoveredArea(), 80 * 60 - (4 - std::numbers::pi) * 20 * 20, 10);

    bitmap.Erase(kTransparent);
    canvas.DrawLine({10, 10}, {70, 55}, {.antiAlias = true, .strokeWidth = 4});
    // The line goes 60 across and 45 down, which makes it 75 long.
    EXPECT_NEAR(CoveredArea(), 75 * 4, 3);

    bitmap.Erase(kTransparent);
    canvas.DrawRect({10.5, 10.5, 89.5, 69.5}, {.antiAlias = true, .style = PaintStyle::Stroke, .strokeWidth = 1});
    EXPECT_EQ(Ink(), (IntRect{10, 10, 90, 70}));
    // The stroke lies half a pixel to each side of the rectangle, so it fills whole pixels: 80 by
    // 60 outside less 78 by 58 inside is 276.
    EXPECT_NEAR(CoveredArea(), 2 * (80 + 58), 1);
}

// The expected mask is made the long way, from the full outline, rasterized and then blurred. All
// pairings of square or round corners, filled or stroked, with no blur, a normal or an outer one
// are compared with it.
TEST_F(CanvasTest, StretchedMiniaturesEqualTheShapeDrawnInFull) {
    // Fractions on two sides make partly covered edges, which have to survive the stretching.
    const Rect rect{12.25, 11, 88, 66.5};
    for (const float radius : {0.0f, 7.0f}) {
        for (const float strokeWidth : {0.0f, 3.0f}) {
            for (const Blur blur : {Blur{}, Blur{5, BlurStyle::Normal}, Blur{4, BlurStyle::Outer}}) {
                bitmap.Erase(kTransparent);
                const PaintStyle style = strokeWidth > 0 ? PaintStyle::Stroke : PaintStyle::Fill;
                canvas.DrawRoundRect(rect, radius,
                                     {.antiAlias = true, .style = style, .strokeWidth = strokeWidth, .blur = blur});

                Outline outline = Outline::RoundRect(rect, radius, {});
                if (strokeWidth > 0) outline = outline.Stroked(strokeWidth, false);
                Mask expected{bitmap.Bounds()};
                expected.Add(outline.Rasterize(bitmap.Bounds(), true).Blurred(blur), 0, 0);
                // Two steps of alpha are allowed for rounding on the two different paths.
                ForEachPixel([&](int x, int y) { ASSERT_NEAR(AlphaOf(bitmap.At(x, y)), *expected.At(x, y), 2); });
            }
        }
    }
}

TEST_F(CanvasTest, AnOuterShadowFadesOutsideAndLeavesTheInsideClear) {
    canvas.DrawRect({20, 20, 80, 60}, {.antiAlias = true, .blur = {6, BlurStyle::Outer}});
    // The first pixel inside the left edge. An outer blur leaves the shape itself empty.
    EXPECT_EQ(bitmap.At(20, 40), 0u);
    EXPECT_GT(AlphaOf(bitmap.At(19, 40)), AlphaOf(bitmap.At(17, 40)));
    EXPECT_GT(AlphaOf(bitmap.At(17, 40)), 0u);
    // This pixel ends at x 14, six from the edge, where a blur of 6 has run out.
    EXPECT_EQ(bitmap.At(13, 40), 0u);
}

// The triangle covers half the bitmap, 4000. The clip at x 50 cuts off its tip of 50 by 40 / 2,
// which leaves 3000. If the second clip replaced the first, the full 4000 would remain.
TEST_F(CanvasTest, ClipsNestAndEndWithRestore) {
    const Point triangle[] = {{0, 80}, {100, 0}, {100, 80}};
    canvas.Save();
    canvas.ClipRect({50, 0, 200, 200});
    canvas.ClipPolygon(triangle);
    canvas.DrawBitmapRect(Blank(2, 2, kRed), {0, 0, 2, 2}, bitmap.Bounds());
    EXPECT_NEAR(CoveredArea(), 100 * 80 / 2 - 50 * 40 / 2, 3);
    EXPECT_EQ(bitmap.At(90, 70), kRed);

    canvas.Restore();
    canvas.DrawPaint({.color = kBlue});
    // This corner lay outside both clips, so it can turn blue only if Restore has lifted them.
    EXPECT_EQ(bitmap.At(0, 0), kBlue);
}

TEST_F(CanvasTest, AQuarterTurnIsClockwiseAndSharp) {
    Bitmap arrow = Blank(20, 10, kBlue);
    arrow.Erase({19, 0, 20, 10}, kRed);
    // Clockwise about the point where the bitmap is drawn: its x axis now runs down and its y axis
    // to the left. The 20 by 10 picture fills x 40 to 50 and y 40 to 60.
    canvas.Rotate(90, {50, 40});
    canvas.DrawBitmap(arrow, 50, 40);
    EXPECT_EQ(Ink(), (IntRect{40, 40, 50, 60}));
    // The red column, last on the right, becomes the lowest row. The row above it is pure blue, so
    // no colours were mixed in turning.
    EXPECT_EQ(bitmap.At(45, 59), kRed);
    EXPECT_EQ(bitmap.At(45, 58), kBlue);
}

TEST_F(CanvasTest, GradientsAndColorMatricesRecolor) {
    canvas.DrawPaint({.gradient = RadialGradient{{100, 40}, 50, kRed, kTransparent}});
    EXPECT_GT(AlphaOf(bitmap.At(99, 40)), 245u);
    // The pixel's centre is 24.5 from the gradient's centre, about half the radius, so about half
    // the alpha is left.
    EXPECT_NEAR(AlphaOf(bitmap.At(75, 40)), 128, 4);
    EXPECT_EQ(bitmap.At(49, 40), 0u);

    // Four rows of five, for red, green, blue and alpha, the fifth number being added. Green
    // becomes 16 whatever the input, and blue takes the old red, so 0xFFFF0000 turns into
    // 0xFF0010FF.
    const ColorMatrix redToBlue = {0, 0, 0, 0, 0, 0, 0, 0, 0, 16, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0};
    canvas.DrawBitmap(Blank(1, 1, kRed), 0, 0, {.colorMatrix = &redToBlue});
    EXPECT_EQ(bitmap.At(0, 0), 0xFF0010FF);
}

// A gradient's colours are worked out once for each row's distance from its centre. Filling a shape whole must give
// what filling each of its pixels on its own gives, above, at and below the centre.
TEST_F(CanvasTest, AGradientShapeGivesWhatFillingEachPixelAloneGives) {
    const Paint paint{.antiAlias = true, .gradient = RadialGradient{{30, 20}, 25, kRed, 0x800000FF}};
    for (const float radius : {0.0f, 8.0f}) {
        SCOPED_TRACE(radius);
        const Rect shape{2, 3, 58, 37};
        Bitmap whole = Blank(60, 40);
        Canvas{whole}.DrawRoundRect(shape, radius, paint);
        Bitmap apart = Blank(60, 40);
        Canvas each{apart};
        for (int y = 0; y < apart.Height(); ++y) {
            for (int x = 0; x < apart.Width(); ++x) {
                each.Save();
                // The clip lies on whole pixels, so it lets through exactly one and softens
                // nothing.
                each.ClipRect(Rect{IntRect::At(x, y, 1, 1)});
                each.DrawRoundRect(shape, radius, paint);
                each.Restore();
            }
        }
        // The centre lies on the line between rows 19 and 20. Both are half a pixel away and share
        // their colours, while row 18 is a pixel further off.
        EXPECT_EQ(whole.At(30, 19), whole.At(30, 20));
        EXPECT_NE(whole.At(30, 18), whole.At(30, 19));
        for (int y = 0; y < whole.Height(); ++y) {
            for (int x = 0; x < whole.Width(); ++x) ASSERT_EQ(whole.At(x, y), apart.At(x, y)) << x << ", " << y;
        }
    }
}

TEST_F(CanvasTest, WildCoordinatesStayInsideTheBitmap) {
    const Paint paint{.antiAlias = true, .strokeWidth = 3, .blur = {3}};
    // A float that is infinite, NaN or too large for an integer has no defined conversion to one,
    // so coordinates must be limited before they become pixel positions.
    for (const float far : {1e4f, 1e9f, INFINITY, NAN}) {
        canvas.DrawRoundRect({-far, -far, far, far}, 5, paint);
        canvas.DrawLine({-far, 3}, {far, 70}, paint);
        canvas.DrawText(u"far", {far, -far}, paint);
        canvas.DrawBitmapRect(Blank(2, 2, kRed), {-5, -5, 9, 9}, {-far, 0, far, far});
    }
    // The large shapes reach beyond all four sides, yet the ink noted may not be larger than the
    // bitmap.
    EXPECT_EQ(canvas.InkBounds(), bitmap.Bounds());
}

TEST_F(CanvasTest, TextSitsOnItsBaselineAndAdvancesAsMeasured) {
    const Paint paint{.textSize = 20};
    const float end = canvas.DrawText(u"HELL", {10, 50}, paint);
    // DrawText returns where the next character would start. The measured advance is a fixed-point
    // number, hence the division.
    EXPECT_NEAR(end, 10 + static_cast<float>(MeasureAdvance(u"HELL", paint)) / kFixedOne, 0.01);
    // None of these capitals reaches below the baseline, so the last inked row ends exactly on it.
    EXPECT_EQ(Ink().bottom, 50);
    EXPECT_NEAR(Ink().top, 50 - 14, 1);
    EXPECT_NEAR(Ink().right, end, 2);
}

// A text's ink is what its glyphs cover inside the clip, and a surface that it does not reach is never made.
TEST_F(CanvasTest, TextInkHoldsItsGlyphsInsideTheClipAndNoMore) {
    const Paint paint{.textSize = 20};
    canvas.ClipRect({0, 0, 30, 80});
    canvas.DrawText(u"HELL", {10, 50}, paint);
    EXPECT_TRUE(canvas.InkBounds().Contains(Ink()));
    EXPECT_LE(canvas.InkBounds().right, 30);
    // The ink is the height of the letters, not of the whole line of size 20.
    EXPECT_LT(canvas.InkBounds().Height(), 20);

    // Stands for a surface whose memory is made on demand, and counts how often it is asked for.
    class CountedBitmap : public LazyBitmap {
    public:
        Bitmap* Acquire() override {
            ++acquired;
            return &bitmap;
        }
        Bitmap bitmap = Blank(100, 80);
        int acquired = 0;
    } lazy;
    Canvas unmade{lazy, 100, 80};
    // This text starts right of the 100 pixel wide surface. The next one is inside but has a
    // transparent colour. Neither may cause the surface to be made.
    unmade.DrawText(u"HELL", {200, 50}, paint);
    unmade.DrawText(u"HELL", {10, 50}, {.color = kTransparent, .textSize = 20});
    EXPECT_EQ(lazy.acquired, 0);
    EXPECT_TRUE(unmade.InkBounds().IsEmpty());
    unmade.DrawText(u"HELL", {10, 50}, paint);
    // The four glyphs of one text ask for the surface once between them.
    EXPECT_EQ(lazy.acquired, 1);
    EXPECT_FALSE(unmade.InkBounds().IsEmpty());
}

TEST_F(CanvasTest, GlyphsAreCachedAndASurrogatePairIsOneOfThem) {
    Typeface& face = Typeface::Default();
    // The same address twice means that the second search found the stored glyph and did not make
    // another.
    EXPECT_EQ(&face.FindGlyph(U'Ж', 14).Picture(1), &face.FindGlyph(U'Ж', 14).Picture(1));
    // Two halves measured apart would add up to two advances, where the single character on the
    // right has one.
    EXPECT_EQ(MeasureAdvance(u"\U0001F600", {}), MeasureAdvance(u"\uE000", {}));
    // A font cut short gives null, not a typeface that fails later.
    EXPECT_EQ(Typeface::FromMemory(BuiltInFont().first(100)), nullptr);
}

// A glyph is measured from the font's metrics and loaded only for its first picture. A full load must agree with the
// measure, or drawn text would not end where it was measured to end.
TEST_F(CanvasTest, EveryCharacterOfOurFontsMeasuresAsItsLoadedOutlineAdvances) {
    for (const char* name : {"regular.ttf", "strong.ttf", "east_asian.ttf"}) {
        const Bytes font = ReadHostFile(BuildPath(std::string{"generated/resources/"} + name));
        const auto typeface = Typeface::FromMemory(font);
        ASSERT_TRUE(typeface) << name;
        FT_Face face = nullptr;
        // FreeType does not copy a font given from memory, so the bytes must stay alive until
        // FT_Done_Face.
        ASSERT_EQ(FT_New_Memory_Face(FreeTypeLibrary(), font.data(), static_cast<FT_Long>(font.size()), 0, &face), 0);
        size_t characters = 0;
        size_t wrong = 0;
        for (const int size : {12, 16, 22}) {
            FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
            FT_UInt index = 0;
            // Walks through the characters that the font maps. FreeType sets the index to 0 after
            // the last one.
            for (FT_ULong code = FT_Get_First_Char(face, &index); index != 0;
                 code = FT_Get_Next_Char(face, code, &index)) {
                // Embedded bitmaps are left out, so the comparison is with the outline.
                ASSERT_EQ(FT_Load_Char(face, code, FT_LOAD_NO_BITMAP), 0);
                const FT_GlyphSlotRec& loaded = *face->glyph;
                const Glyph& glyph = typeface->FindGlyph(static_cast<char32_t>(code), size);
                // The deltas are shifts that hinting can ask for between neighbours. They must be
                // 0, because the measure does not take them into account.
                wrong += glyph.advance != loaded.linearHoriAdvance || loaded.lsb_delta != 0 || loaded.rsb_delta != 0;
                ++characters;
            }
        }
        FT_Done_Face(face);
        // Guards against a font that opens but maps next to nothing, for which no mismatch would
        // prove little.
        EXPECT_GT(characters, 100u) << name;
        EXPECT_EQ(wrong, 0u) << name;
    }
}

TEST(Typeface, TheBuiltInFaceOpensOnlyWhenACharacterComesToNeedIt) {
    platform::PowerOn();
    const Bytes font = ReadHostFile(BuildPath("generated/resources/east_asian.ttf"));
    const auto eastAsian = Typeface::FromMemory(font);
    ASSERT_TRUE(eastAsian);
    eastAsian->SetFallbackToDefault();
    EXPECT_GT(eastAsian->FindGlyph(U'日', 16).advance, 0);
    // The character above came from the font's own glyphs, so setting the fallback and searching
    // must not have opened the built-in face.
    EXPECT_EQ(Typeface::DefaultIfOpen(), nullptr);

    // The east Asian font has no Latin letters.
    const Fixed latin = eastAsian->FindGlyph(U'A', 16).advance;
    // Asked before Default is called below, as that call could open the face by itself.
    ASSERT_NE(Typeface::DefaultIfOpen(), nullptr);
    EXPECT_EQ(latin, Typeface::Default().FindGlyph(U'A', 16).advance);
    // The picture must come from the fallback as well as the advance, or the letter would leave
    // only a gap.
    EXPECT_FALSE(eastAsian->FindGlyph(U'A', 16).Picture(0).Bounds().IsEmpty());
}

}  // namespace
}  // namespace raster
