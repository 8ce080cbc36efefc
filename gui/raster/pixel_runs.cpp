#include "gui/raster/pixel_runs.h"

#include <algorithm>

#include "gui/raster/rows.h"

namespace raster {
namespace {

// A transparent gap narrower than this is blended through rather than skipped.
constexpr int kMinGap = 8;
// An opaque run narrower than this is not worth copying on its own.
constexpr int kMinCopy = 8;
// Nor one of a single colour narrower than this worth filling on its own.
constexpr int kMinFlat = 32;
static_assert(kMinFlat >= kMinCopy, "A flat run must never be merged into another");
// Smaller opaque areas would cost more in splitting up what lies below them than they save.
constexpr int kMinCorePixels = 2048;

bool IsLongOpaque(const PixelRuns::Run& run) { return run.opaque && run.end - run.start >= kMinCopy; }

bool IsOpaquePixel(Pixel pixel) { return AlphaOf(pixel) == kOpaque; }

}  // namespace

void PixelRuns::Clear() {
    runs_.clear();
    rowEnds_.clear();
    repeatsAbove_.clear();
    area_ = {};
    top_ = 0;
    core_ = {};
}

void PixelRuns::Measure(const Bitmap& bitmap, const IntRect& area) {
    Clear();
    area_ = area;
    const IntRect inside = area.Intersection(bitmap.Bounds());
    if (inside.IsEmpty()) return;
    top_ = inside.top;
    // Most rows hold one run, and growing step by step would ask for memory again and again.
    rowEnds_.reserve(static_cast<size_t>(inside.Height()));
    runs_.reserve(static_cast<size_t>(inside.Height()));
    const Pixel* above = nullptr;
    for (int y = inside.top; y < inside.bottom; ++y) {
        const Pixel* row = bitmap.Row(y);
        if (row == above) {
            // A row that a picture shares with the one above has the same runs: the flat middle of a panel is
            // measured once, not once for each of its lines.
            const size_t start = rowEnds_.size() < 2 ? 0 : rowEnds_[rowEnds_.size() - 2];
            const size_t end = rowEnds_.back();
            for (size_t run = start; run < end; ++run) {
                const Run same = runs_[run];
                runs_.push_back(same);
            }
        } else {
            MeasureRow(row, inside.left, inside.right);
        }
        rowEnds_.push_back(static_cast<uint32_t>(runs_.size()));
        repeatsAbove_.push_back(row == above);
        above = row;
    }
    FindOpaqueCore();
}

void PixelRuns::MeasureRow(const Pixel* pixels, int left, int right) {
    for (int x = SkipTransparent(pixels, left, right); x < right; x = SkipTransparent(pixels, x, right)) {
        const int start = x;
        if (IsOpaquePixel(pixels[x])) {
            x = SkipOpaque(pixels, x, right);
            AppendOpaque(pixels, start, x);
            continue;
        }
        while (x < right && pixels[x] != 0 && !IsOpaquePixel(pixels[x])) ++x;
        Append({static_cast<int16_t>(start), static_cast<int16_t>(x), false});
    }
}

// Splits the opaque pixels from start to end into the long stretches of one colour and what lies between them.
void PixelRuns::AppendOpaque(const Pixel* pixels, int start, int end) {
    int unsplit = start;
    for (int x = start; x < end;) {
        int same = x + 1;
        while (same < end && pixels[same] == pixels[x]) ++same;
        if (same - x >= kMinFlat) {
            if (unsplit < x) Append({static_cast<int16_t>(unsplit), static_cast<int16_t>(x), true});
            Append({static_cast<int16_t>(x), static_cast<int16_t>(same), true, true});
            unsplit = same;
        }
        x = same;
    }
    if (unsplit < end) Append({static_cast<int16_t>(unsplit), static_cast<int16_t>(end), true});
}

void PixelRuns::Append(Run run) {
    const size_t rowStart = rowEnds_.empty() ? 0 : rowEnds_.back();
    if (runs_.size() > rowStart) {
        Run& last = runs_.back();
        if (run.start - last.end < kMinGap && !IsLongOpaque(last) && !IsLongOpaque(run)) {
            last.opaque = last.opaque && run.opaque && last.end == run.start;
            last.end = run.end;
            return;
        }
    }
    runs_.push_back(run);
}

std::span<const PixelRuns::Run> PixelRuns::Row(int y) const {
    const int index = y - top_;
    if (index < 0 || index >= static_cast<int>(rowEnds_.size())) return {};
    const uint32_t start = index == 0 ? 0 : rowEnds_[static_cast<size_t>(index) - 1];
    return std::span{runs_}.subspan(start, rowEnds_[static_cast<size_t>(index)] - start);
}

// From the widest opaque run of a row, grows a rectangle up or down, wherever it stays wider, narrowing it to the
// opaque runs of the rows that it takes in. The largest rectangle on the way is the core. Both the middle row, where
// most shapes are whole, and the row with the widest run serve as starts.
void PixelRuns::FindOpaqueCore() {
    constexpr Run kWholeRow{0, Bitmap::kMaxSide, true};
    const int rows = static_cast<int>(rowEnds_.size());
    const auto overlap = [this](int y, Run span) {
        Run widest{0, 0, true};
        const std::span<const Run> runs = Row(y);
        for (auto run = runs.begin(); run != runs.end(); ++run) {
            if (!run->opaque) continue;
            // A stretch of one colour splits an opaque run in two, but whatever lies below is hidden all along it.
            const int16_t start = run->start;
            while (run + 1 != runs.end() && run[1].opaque && run[1].start == run->end) ++run;
            const Run common{std::max(start, span.start), std::min(run->end, span.end), true};
            if (common.end - common.start > widest.end - widest.start) widest = common;
        }
        return widest;
    };
    const auto width = [](const Run& run) { return run.end - run.start; };
    const auto grow = [&](int y) {
        Run span = overlap(y, kWholeRow);
        IntRect best{span.start, y, span.end, y + 1};
        for (int top = y, bottom = y + 1; width(span) > 0;) {
            const Run up = top > top_ ? overlap(top - 1, span) : Run{0, 0, true};
            const Run down = bottom < top_ + rows ? overlap(bottom, span) : Run{0, 0, true};
            const bool upward = width(up) >= width(down);
            span = upward ? up : down;
            (upward ? top : bottom) += upward ? -1 : 1;
            const IntRect grown{span.start, top, span.end, bottom};
            if (grown.Width() * grown.Height() > best.Width() * best.Height()) best = grown;
        }
        return best;
    };

    int widestRow = top_;
    for (int y = top_, widest = 0; y < top_ + rows; ++y) {
        if (repeatsAbove_[static_cast<size_t>(y - top_)]) continue;  // As wide as the row above.
        if (const int length = width(overlap(y, kWholeRow)); length > widest) {
            widest = length;
            widestRow = y;
        }
    }
    const IntRect middle = grow(top_ + rows / 2);
    const IntRect widest = grow(widestRow);
    const IntRect core = middle.Width() * middle.Height() >= widest.Width() * widest.Height() ? middle : widest;
    core_ = core.Width() * core.Height() >= kMinCorePixels ? core : IntRect{};
}

void DrawRuns(Bitmap& target, const IntRect& area, const Bitmap& source, int x, int y, const PixelRuns& runs,
              uint8_t alpha) {
    const IntRect inside = area.Intersection(target.Bounds()).Intersection(source.Bounds().Offset(x, y));
    const uint32_t weight = WeightOf(alpha);
    for (int row = inside.top; row < inside.bottom; ++row) {
        const Pixel* from = source.Row(row - y);
        Pixel* to = target.Row(row);
        for (const PixelRuns::Run& run : runs.Row(row - y)) {
            const int start = std::max(run.start + x, inside.left);
            const int end = std::min(run.end + x, inside.right);
            if (start >= end) continue;
            const Pixel* pixels = from + (start - x);
            if (alpha != kOpaque) {
                BlendWeightedRow(to + start, pixels, end - start, weight);
            } else if (run.flat) {
                FillRow(to + start, end - start, *pixels);
            } else if (run.opaque) {
                CopyRow(to + start, pixels, end - start);
            } else {
                BlendRow(to + start, pixels, end - start);
            }
        }
    }
}

void DrawRows(Bitmap& target, const IntRect& area, const Bitmap& source, int x, int y, uint8_t alpha) {
    const IntRect inside = area.Intersection(target.Bounds()).Intersection(source.Bounds().Offset(x, y));
    const uint32_t weight = WeightOf(alpha);
    for (int row = inside.top; row < inside.bottom; ++row) {
        const Pixel* from = source.Row(row - y) + (inside.left - x);
        Pixel* to = target.Row(row) + inside.left;
        if (alpha != kOpaque) {
            BlendWeightedRow(to, from, inside.Width(), weight);
        } else if (source.IsOpaque()) {
            CopyRow(to, from, inside.Width());
        } else {
            BlendRow(to, from, inside.Width());
        }
    }
}

}  // namespace raster
