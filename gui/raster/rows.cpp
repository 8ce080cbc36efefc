#include "gui/raster/rows.h"

#include <algorithm>
#include <cstring>

#include "uefi/system_table.h"

namespace raster {
namespace {

// The strokes of text are a pixel or two wide, and calling the memory copy for runs that short costs more than they do.
constexpr int kShortRun = 4;

// Two pixels are moved and tested at a time wherever that is possible.
using PixelPair = uint64_t;
constexpr PixelPair kPairAlphas = 0xFF000000FF000000;

PixelPair LoadPair(const Pixel* from) {
    PixelPair pair;
    __builtin_memcpy(&pair, from, sizeof pair);
    return pair;
}

void StorePair(Pixel* to, PixelPair pair) { __builtin_memcpy(to, &pair, sizeof pair); }

constexpr PixelPair Twice(Pixel pixel) { return PixelPair{pixel} << 32 | pixel; }

constexpr PixelPair ScalePair(PixelPair pair, uint32_t weight) {
    return ((pair & kSpreadMask) * weight >> 8 & kSpreadMask) | ((pair >> 8 & kSpreadMask) * weight & ~kSpreadMask);
}

// A colour that lets some of what is below through, over the row from, into the row to. They may be the same.
[[gnu::section(".text$rows")]] void LayColorOver(Pixel* to, const Pixel* from, int count, Pixel pixel) {
    const PixelPair pair = Twice(pixel);
    const uint32_t remainder = kFullWeight - AlphaOf(pixel);
#pragma GCC unroll 4
    for (int i = 0; i < count / 2; ++i) StorePair(to + 2 * i, pair + ScalePair(LoadPair(from + 2 * i), remainder));
    if (count % 2 > 0) to[count - 1] = Over(pixel, from[count - 1]);
}

// Glyph masks are mostly empty around thin strokes, so runs without coverage are passed over eight bytes at a time.
[[gnu::section(".text$rows")]] int SkipUncovered(const uint8_t* coverage, int x, int end) {
    constexpr int kBytesAtOnce = sizeof(uint64_t);
    for (uint64_t eight = 0; x + kBytesAtOnce <= end; x += kBytesAtOnce) {
        __builtin_memcpy(&eight, coverage + x, sizeof eight);
        if (eight != 0) break;
    }
    while (x < end && coverage[x] == 0) ++x;
    return x;
}

[[gnu::section(".text$rows")]] int SkipFullyCovered(const uint8_t* coverage, int x, int end) {
    while (x < end && coverage[x] == kOpaque) ++x;
    return x;
}

}  // namespace

// Every pixel that is drawn passes through the loops of this file. They share a section, which starts on a page of its
// own here, so that none of them runs across a page boundary: an emulator cannot chain a loop that crosses one to
// itself and runs it several times slower, and the speed of drawing would change with the layout of the rest of the
// image.
[[gnu::section(".text$rows"), gnu::aligned(EFI_PAGE_SIZE)]] void FillRow(Pixel* to, int count, Pixel pixel) {
    const PixelPair pair = Twice(pixel);
#pragma GCC unroll 8
    for (int i = 0; i < count / 2; ++i) StorePair(to + 2 * i, pair);
    if (count % 2 > 0) to[count - 1] = pixel;
}

[[gnu::section(".text$rows")]] void CopyRow(Pixel* to, const Pixel* from, int count) {
    if (count <= kShortRun) {
        for (int i = 0; i < count; ++i) to[i] = from[i];
    } else {
        std::memcpy(to, from, static_cast<size_t>(count) * sizeof(Pixel));
    }
}

[[gnu::section(".text$rows")]] bool RowsEqual(const Pixel* first, const Pixel* second, int count) {
    constexpr int kPairsAtOnce = 8;  // Tested together, so that one branch serves sixteen pixels.
    int i = 0;
    for (; i + 2 * kPairsAtOnce <= count; i += 2 * kPairsAtOnce) {
        PixelPair differences = 0;
#pragma GCC unroll 8
        for (int pair = 0; pair < kPairsAtOnce; ++pair) {
            differences |= LoadPair(first + i + 2 * pair) ^ LoadPair(second + i + 2 * pair);
        }
        if (differences) return false;
    }
    for (; i < count; ++i) {
        if (first[i] != second[i]) return false;
    }
    return true;
}

[[gnu::section(".text$rows")]] void BlendColorRow(Pixel* to, int count, Pixel pixel) {
    if (AlphaOf(pixel) == kOpaque) return FillRow(to, count, pixel);
    if (pixel != 0) LayColorOver(to, to, count, pixel);
}

[[gnu::section(".text$rows")]] void CopyTintedRow(Pixel* to, const Pixel* from, int count, Pixel pixel) {
    if (AlphaOf(pixel) == kOpaque) return FillRow(to, count, pixel);
    if (pixel == 0) return CopyRow(to, from, count);
    LayColorOver(to, from, count, pixel);
}

namespace {

// A row's coverage, laid over it in the colour. Written out in each caller: a call per row of a glyph costs about as
// much as the row's pixels.
[[gnu::always_inline]] inline void LayCoverage(Pixel* to, const uint8_t* coverage, int count, Pixel pixel) {
    const uint64_t channels = Spread(pixel);
    // Where an opaque colour covers a pixel fully, blending would give the colour itself.
    const bool opaque = AlphaOf(pixel) == kOpaque;
    int x = SkipUncovered(coverage, 0, count);
    while (x < count) {
        const uint8_t covered = coverage[x];
        if (covered == kOpaque && opaque) {
            const int end = SkipFullyCovered(coverage, x + 1, count);
            FillRow(to + x, end - x, pixel);
            x = end;
        } else {
            const Pixel laid = Gather(channels * WeightOf(covered));
            to[x] = to[x] == 0 ? laid : Over(laid, to[x]);
            ++x;
        }
        if (x < count && coverage[x] == 0) x = SkipUncovered(coverage, x + 1, count);
    }
}

// Written out in BlendRow, which passes over many short runs of pixels.
[[gnu::always_inline]] inline int PastTransparent(const Pixel* row, int x, int end) {
    while (x + 4 <= end && (LoadPair(row + x) | LoadPair(row + x + 2)) == 0) x += 4;
    while (x < end && row[x] == 0) ++x;
    return x;
}

[[gnu::always_inline]] inline int PastOpaque(const Pixel* row, int x, int end) {
    while (x + 4 <= end && (LoadPair(row + x) & LoadPair(row + x + 2) & kPairAlphas) == kPairAlphas) x += 4;
    while (x < end && AlphaOf(row[x]) == kOpaque) ++x;
    return x;
}

}  // namespace

[[gnu::section(".text$rows")]] void BlendCoverageRow(Pixel* to, const uint8_t* coverage, int count, Pixel pixel) {
    LayCoverage(to, coverage, count, pixel);
}

[[gnu::section(".text$rows")]] void BlendCoverageRows(Pixel* to, ptrdiff_t toStride, const uint8_t* coverage,
                                                      ptrdiff_t coverageStride, int count, int rows, Pixel pixel) {
    for (int row = 0; row < rows; ++row) {
        LayCoverage(to + row * toStride, coverage + row * coverageStride, count, pixel);
    }
}

[[gnu::section(".text$rows")]] void BlendStretchedCoverageRow(Pixel* to, const uint8_t* coverage, int middle,
                                                              int stretch, int width, int first, int end, Pixel pixel) {
    if (const int start = std::max(first, 0), stop = std::min(end, middle); start < stop) {
        LayCoverage(to + (start - first), coverage + start, stop - start, pixel);
    }
    if (const int start = std::max(first, middle), stop = std::min(end, middle + stretch);
        start < stop && coverage[middle] != 0) {
        BlendColorRow(to + (start - first), stop - start, Scale(pixel, WeightOf(coverage[middle])));
    }
    if (const int start = std::max(first, middle + stretch), stop = std::min(end, width + stretch); start < stop) {
        LayCoverage(to + (start - first), coverage + start - stretch, stop - start, pixel);
    }
}

[[gnu::section(".text$rows")]] void BlendRow(Pixel* to, const Pixel* from, int count) {
    int x = 0;
    while (x + 2 <= count) {
        const PixelPair pair = LoadPair(from + x);
        if (pair == 0) {
            x = PastTransparent(from, x + 2, count);
        } else if ((pair & kPairAlphas) == kPairAlphas) {
            const int end = PastOpaque(from, x + 2, count);
            CopyRow(to + x, from + x, end - x);
            x = end;
        } else {
            to[x] = Over(static_cast<Pixel>(pair), to[x]);
            to[x + 1] = Over(static_cast<Pixel>(pair >> 32), to[x + 1]);
            x += 2;
        }
    }
    if (x < count) to[x] = Over(from[x], to[x]);
}

[[gnu::section(".text$rows")]] void BlendWeightedRow(Pixel* to, const Pixel* from, int count, uint32_t weight) {
    for (int i = 0; i < count; ++i) {
        if (from[i] != 0) to[i] = Over(Scale(from[i], weight), to[i]);
    }
}

[[gnu::section(".text$rows")]] int SkipTransparent(const Pixel* row, int x, int end) {
    return PastTransparent(row, x, end);
}

[[gnu::section(".text$rows")]] int SkipOpaque(const Pixel* row, int x, int end) { return PastOpaque(row, x, end); }

}  // namespace raster
