// The innermost loops, over one row of pixels. They are integer only: floating point is slow under emulation.
#pragma once

#include <cstddef>

#include "gui/raster/color.h"

namespace raster {

void FillRow(Pixel* to, int count, Pixel pixel);
void CopyRow(Pixel* to, const Pixel* from, int count);
bool RowsEqual(const Pixel* first, const Pixel* second, int count);

// Each lays something over the row: one colour, one colour through a coverage map, pixels, or weighted pixels.
void BlendColorRow(Pixel* to, int count, Pixel pixel);
void BlendCoverageRow(Pixel* to, const uint8_t* coverage, int count, Pixel pixel);
// The same over rows one below the other, which lie the strides apart in the target and in the coverage.
void BlendCoverageRows(Pixel* to, ptrdiff_t toStride, const uint8_t* coverage, ptrdiff_t coverageStride, int count,
                       int rows, Pixel pixel);
// A row of a mask stretched sideways: its first middle values, then the middle one stretch times over, then the rest of
// its width. Only the pixels from first up to end of the stretched row are laid, and to is the one at first.
void BlendStretchedCoverageRow(Pixel* to, const uint8_t* coverage, int middle, int stretch, int width, int first,
                               int end, Pixel pixel);
void BlendRow(Pixel* to, const Pixel* from, int count);
void BlendWeightedRow(Pixel* to, const Pixel* from, int count, uint32_t weight);
// Copies opaque pixels with one colour laid over them, as CopyRow and then BlendColorRow would.
void CopyTintedRow(Pixel* to, const Pixel* from, int count, Pixel pixel);

// Where, from x on and before end, the first pixel lies that is not transparent, or not opaque; end if none.
int SkipTransparent(const Pixel* row, int x, int end);
int SkipOpaque(const Pixel* row, int x, int end);

}  // namespace raster
