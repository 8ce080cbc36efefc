// Where a bitmap is transparent, opaque or in between, row by row, so that drawing it can skip, copy or blend, and
// where it is one colour, which can be filled instead of copied.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "gui/raster/bitmap.h"

namespace raster {

class PixelRuns {
public:
    // Pixels [start, end) of a row that are not all transparent. Short transparent gaps are kept inside a run that is
    // not opaque, since stopping and starting again would cost more than blending them.
    struct Run {
        int16_t start;
        int16_t end;
        bool opaque;
        bool flat = false;  // Opaque, and every pixel the same.
    };

    // Looks at the pixels inside the area, which lies inside the bitmap. All others count as transparent.
    void Measure(const Bitmap& bitmap, const IntRect& area);
    void Clear();

    // As given to Measure.
    const IntRect& Area() const { return area_; }
    std::span<const Run> Row(int y) const;
    // Every pixel inside it is opaque. Empty when no such rectangle is large enough to be worth looking for.
    const IntRect& OpaqueCore() const { return core_; }

private:
    void MeasureRow(const Pixel* pixels, int left, int right);
    void AppendOpaque(const Pixel* pixels, int start, int end);
    void Append(Run run);
    void FindOpaqueCore();

    std::vector<Run> runs_;
    std::vector<uint32_t> rowEnds_;   // Where the runs of each measured row end in runs_.
    std::vector<bool> repeatsAbove_;  // Whether a row has the runs of the one above, as a shared row of a picture.
    IntRect area_;
    int top_ = 0;
    IntRect core_;
};

// Draws the area of the target from the source, whose top left corner lies at (x, y) of the target, with the runs
// measured on the source. With an alpha below opaque the source is weighted by it.
void DrawRuns(Bitmap& target, const IntRect& area, const Bitmap& source, int x, int y, const PixelRuns& runs,
              uint8_t alpha);

// The same without runs: each row of the area is copied from an opaque source and blended from any other.
void DrawRows(Bitmap& target, const IntRect& area, const Bitmap& source, int x, int y, uint8_t alpha);

}  // namespace raster
