/*
 * Packs an area of a bitmap in which each alpha has a single colour, unpacks it elsewhere, and
 * compares every pixel. Bitmaps that break that rule must be refused with null instead of losing
 * colours.
 */
#include "gui/raster/alpha_keyed_pixels.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/platform/machine.h"

namespace raster {
namespace {

constexpr int kSide = 6;
constexpr Pixel kJunk = 0x12345678;
// A white text's edge, premultiplied: each alpha has its one colour.
constexpr Pixel kEdge = 0x80808080;
constexpr Pixel kStroke = 0xFFFFFFFF;

struct Put {
    int x;
    int y;
    Pixel pixel;
};

Bitmap BitmapOf(std::initializer_list<Put> pixels) {
    Bitmap bitmap;
    bitmap.Allocate(kSide, kSide);
    // Pixels not listed stay clear.
    for (const Put& put : pixels) bitmap.Row(put.y)[put.x] = put.pixel;
    return bitmap;
}

TEST(AlphaKeyedPixelsTest, GivesBackTheAreaExactlyOrRefusesToPackIt) {
    platform::PowerOn();
    // Right and bottom are exclusive: 4 by 3 pixels, of which (4, 3) in the first case is the
    // last.
    const IntRect area{1, 1, 5, 4};
    const struct {
        const char* name;
        Bitmap bitmap;
        bool packs;
    } cases[] = {
        {"a text's strokes and edges", BitmapOf({{1, 1, kStroke}, {2, 1, kEdge}, {4, 3, kEdge}}), true},
        {"nothing at all", BitmapOf({}), true},
        {"two colours of one alpha", BitmapOf({{1, 1, kEdge}, {3, 2, 0x80800080}}), false},
        {"a colour without alpha", BitmapOf({{2, 2, 0x00102030}}), false},
    };
    for (const auto& [name, bitmap, packs] : cases) {
        SCOPED_TRACE(name);
        const std::unique_ptr<AlphaKeyedPixels> packed = AlphaKeyedPixels::Pack(bitmap, area);
        ASSERT_EQ(packed != nullptr, packs);
        // A refusal that was expected ends the case here, as there is nothing to unpack.
        if (!packed) continue;
        EXPECT_EQ(packed->PackedBytes(), AlphaKeyedPixels::PackedBytes(size_t(area.Width() * area.Height())));
        Bitmap unpacked;
        unpacked.Allocate(kSide, kSide);
        // Junk everywhere shows two things: clear pixels must be written inside the area, and
        // nothing may be written outside it.
        for (int y = 0; y < kSide; ++y) std::fill_n(unpacked.Row(y), kSide, kJunk);
        // Put back one pixel up and to the left.
        packed->Unpack(unpacked, area.left - 1, area.top - 1);
        const IntRect moved = area.Offset(-1, -1);
        for (int y = 0; y < kSide; ++y) {
            for (int x = 0; x < kSide; ++x) {
                EXPECT_EQ(unpacked.At(x, y), moved.Contains(x, y) ? bitmap.At(x + 1, y + 1) : kJunk) << x << ", " << y;
            }
        }
    }
}

}  // namespace
}  // namespace raster
