#include "gui/raster/rows.h"

#include <emmintrin.h>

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

// Scales the channels of four pixels, the first two in low and the last two in high with a channel to each sixteen-bit
// lane, by the weights, one to each pixel, as Scale does: a channel's product with its weight fits its lane, so the
// result is the same to the bit.
[[gnu::always_inline]] inline __m128i WeighFour(__m128i low, __m128i high, __m128i weights) {
    constexpr int kLaneBits = 16;
    constexpr int kWeightBits = 8;
    const __m128i lanes = _mm_or_si128(weights, _mm_slli_epi32(weights, kLaneBits));
    low = _mm_srli_epi16(_mm_mullo_epi16(low, _mm_unpacklo_epi32(lanes, lanes)), kWeightBits);
    high = _mm_srli_epi16(_mm_mullo_epi16(high, _mm_unpackhi_epi32(lanes, lanes)), kWeightBits);
    return _mm_packus_epi16(low, high);
}

// Four pixels, each laid over the one below it as Over lays them. A transparent pixel leaves the one below as it is,
// and an opaque one replaces it.
[[gnu::always_inline]] inline __m128i OverFour(__m128i source, __m128i below) {
    constexpr int kAlphaShift = 24;
    const __m128i zero = _mm_setzero_si128();
    const __m128i remainders = _mm_sub_epi32(_mm_set1_epi32(kFullWeight), _mm_srli_epi32(source, kAlphaShift));
    return _mm_add_epi32(source, WeighFour(_mm_unpacklo_epi8(below, zero), _mm_unpackhi_epi8(below, zero), remainders));
}

constexpr int kPixelsPerVector = 4;

[[gnu::always_inline]] inline __m128i LoadFour(const Pixel* from) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
}
[[gnu::always_inline]] inline void StoreFour(Pixel* to, __m128i four) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), four);
}

// A colour that lets some of what is below through, over the row from, into the row to. They may be the same.
[[gnu::section(".text$rows")]] void LayColorOver(Pixel* to, const Pixel* from, int count, Pixel pixel) {
    const __m128i color = _mm_set1_epi32(static_cast<int>(pixel));
    const __m128i remainders = _mm_set1_epi32(static_cast<int>(kFullWeight - AlphaOf(pixel)));
    const __m128i zero = _mm_setzero_si128();
    int i = 0;
    for (; i + kPixelsPerVector <= count; i += kPixelsPerVector) {
        const __m128i below = LoadFour(from + i);
        const __m128i scaled = WeighFour(_mm_unpacklo_epi8(below, zero), _mm_unpackhi_epi8(below, zero), remainders);
        StoreFour(to + i, _mm_add_epi32(color, scaled));
    }
    for (; i < count; ++i) to[i] = Over(pixel, from[i]);
}

// The colour whose channels twice holds, in the lanes of two pixels, scaled by each of four coverages, as Scale with
// WeightOf scales it.
[[gnu::always_inline]] inline __m128i ScaleFour(__m128i twice, uint32_t coverages) {
    constexpr int kRoundingShift = 7;
    const __m128i zero = _mm_setzero_si128();
    const __m128i covered =
        _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(coverages)), zero), zero);
    return WeighFour(twice, twice, _mm_add_epi32(covered, _mm_srli_epi32(covered, kRoundingShift)));
}

constexpr uint32_t kAllCovered = 0xFFFFFFFF;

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
    constexpr int kVectorsAtOnce = 8;  // Stored together, so that one branch serves thirty-two pixels.
    constexpr int kPixelsAtOnce = kVectorsAtOnce * kPixelsPerVector;
    const __m128i four = _mm_set1_epi32(static_cast<int>(pixel));
    if (count < kPixelsPerVector) {
        for (int i = 0; i < count; ++i) to[i] = pixel;
        return;
    }
    int i = 0;
    for (; i + kPixelsAtOnce <= count; i += kPixelsAtOnce) {
#pragma GCC unroll kVectorsAtOnce
        for (int vector = 0; vector < kVectorsAtOnce; ++vector) StoreFour(to + i + vector * kPixelsPerVector, four);
    }
    for (; i + kPixelsPerVector <= count; i += kPixelsPerVector) StoreFour(to + i, four);
    // The last group may overlap the one before it, which it writes with the same pixels.
    if (i < count) StoreFour(to + count - kPixelsPerVector, four);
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
#pragma GCC unroll kPairsAtOnce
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
    constexpr int kBitsPerByte = 8;
    const uint64_t channels = Spread(pixel);
    // Where an opaque colour covers a pixel fully, blending would give the colour itself.
    const bool opaque = AlphaOf(pixel) == kOpaque;
    const __m128i twice = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(pixel)), _mm_setzero_si128());
    int x = SkipUncovered(coverage, 0, count);
    while (x + kPixelsPerVector <= count) {
        uint32_t four = 0;
        __builtin_memcpy(&four, coverage + x, sizeof four);
        if (four == 0) {
            x = SkipUncovered(coverage, x + kPixelsPerVector, count);
        } else if (four == kAllCovered && opaque) {
            const int end = SkipFullyCovered(coverage, x + kPixelsPerVector, count);
            FillRow(to + x, end - x, pixel);
            x = end;
        } else {
            StoreFour(to + x, OverFour(ScaleFour(twice, four), LoadFour(to + x)));
            x += kPixelsPerVector;
        }
    }
    if (x == count) return;
    if (count < kPixelsPerVector) {
        for (; x < count; ++x) {
            if (coverage[x] != 0) to[x] = Over(Gather(channels * WeightOf(coverage[x])), to[x]);
        }
        return;
    }
    // Glyph rows are a few pixels wide, so most rows end in a part of a group: the last four pixels are laid as a
    // group, with those already laid left uncovered, which leaves them as they are.
    const int last = count - kPixelsPerVector;
    uint32_t four = 0;
    __builtin_memcpy(&four, coverage + last, sizeof four);
    four &= ~uint32_t{0} << (kBitsPerByte * (x - last));
    if (four != 0) StoreFour(to + last, OverFour(ScaleFour(twice, four), LoadFour(to + last)));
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
    constexpr int kAllLanes = 0xFFFF;
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphas = _mm_set1_epi32(static_cast<int>(WithAlpha(0, kOpaque)));
    int x = 0;
    while (x + kPixelsPerVector <= count) {
        const __m128i four = LoadFour(from + x);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(four, zero)) == kAllLanes) {
            x = PastTransparent(from, x + kPixelsPerVector, count);
        } else if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(four, alphas), alphas)) == kAllLanes) {
            const int end = PastOpaque(from, x + kPixelsPerVector, count);
            CopyRow(to + x, from + x, end - x);
            x = end;
        } else {
            StoreFour(to + x, OverFour(four, LoadFour(to + x)));
            x += kPixelsPerVector;
        }
    }
    for (; x < count; ++x) to[x] = Over(from[x], to[x]);
}

[[gnu::section(".text$rows")]] void BlendWeightedRow(Pixel* to, const Pixel* from, int count, uint32_t weight) {
    constexpr int kAllLanes = 0xFFFF;
    const __m128i weights = _mm_set1_epi32(static_cast<int>(weight));
    const __m128i zero = _mm_setzero_si128();
    int i = 0;
    for (; i + kPixelsPerVector <= count; i += kPixelsPerVector) {
        const __m128i four = LoadFour(from + i);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(four, zero)) == kAllLanes) continue;
        const __m128i scaled = WeighFour(_mm_unpacklo_epi8(four, zero), _mm_unpackhi_epi8(four, zero), weights);
        StoreFour(to + i, OverFour(scaled, LoadFour(to + i)));
    }
    for (; i < count; ++i) {
        if (from[i] != 0) to[i] = Over(Scale(from[i], weight), to[i]);
    }
}

[[gnu::section(".text$rows")]] int SkipTransparent(const Pixel* row, int x, int end) {
    return PastTransparent(row, x, end);
}

[[gnu::section(".text$rows")]] int SkipOpaque(const Pixel* row, int x, int end) { return PastOpaque(row, x, end); }

}  // namespace raster
