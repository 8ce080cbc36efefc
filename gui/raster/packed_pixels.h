// A picture held in little room while it waits to be used: a run of one colour is kept as one pixel and its length.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "gui/raster/bitmap.h"
#include "uefi/base/pool.h"

namespace raster {

class PackedPixels {
public:
    // Empty when there is no memory for the packed form.
    static std::optional<PackedPixels> Pack(const Bitmap& bitmap);

    int Width() const { return width_; }
    int Height() const { return height_; }
    size_t PackedBytes() const { return words_.size() * sizeof(uint32_t); }

    // Gives each row, top down, to `take` (row number, pixels). False when there is no memory for a row.
    template <typename Take>
    bool ForEachRow(Take take) const;

private:
    // A packet is a word with the length of a run, then its one pixel for a repeat or each of its pixels.
    static constexpr uint32_t kRepeat = 1u << 31;

    PackedPixels(std::vector<uint32_t> words, int width, int height)
        : words_(std::move(words)), width_(width), height_(height) {}

    std::vector<uint32_t> words_;
    int width_ = 0;
    int height_ = 0;
};

template <typename Take>
bool PackedPixels::ForEachRow(Take take) const {
    if (width_ <= 0) return true;
    const size_t width = static_cast<size_t>(width_);
    if (!CanAllocate(width * sizeof(Pixel))) return false;
    std::vector<Pixel> row(width);
    size_t filled = 0;
    int y = 0;
    // Runs go on across the ends of rows.
    const auto put = [&](const Pixel* pixels, size_t step, size_t count) {
        while (count > 0 && y < height_) {
            const size_t part = std::min(count, width - filled);
            for (size_t i = 0; i < part; ++i) row[filled + i] = pixels[i * step];
            pixels += part * step;
            filled += part;
            count -= part;
            if (filled == width) {
                take(y++, std::span<const Pixel>{row});
                filled = 0;
            }
        }
    };
    for (size_t at = 0; at < words_.size() && y < height_;) {
        const uint32_t header = words_[at++];
        const size_t count = header & ~kRepeat;
        const bool repeat = header & kRepeat;
        const size_t stored = repeat ? 1 : count;
        if (stored > words_.size() - at) break;
        put(&words_[at], repeat ? 0 : 1, count);
        at += stored;
    }
    return true;
}

}  // namespace raster
