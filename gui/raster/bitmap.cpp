#include "gui/raster/bitmap.h"

#include <cstring>
#include <new>
#include <utility>

#include "gui/raster/pixel_runs.h"
#include "gui/raster/rows.h"

namespace raster {

Bitmap::Bitmap() = default;
Bitmap::Bitmap(Bitmap&& other) noexcept { *this = std::move(other); }
Bitmap::~Bitmap() = default;

Bitmap& Bitmap::operator=(Bitmap&& other) noexcept {
    owned_ = std::move(other.owned_);
    runs_ = std::move(other.runs_);
    runsMeasured_ = std::exchange(other.runsMeasured_, false);
    pixels_ = std::exchange(other.pixels_, nullptr);
    width_ = std::exchange(other.width_, 0);
    height_ = std::exchange(other.height_, 0);
    opaque_ = std::exchange(other.opaque_, false);
    return *this;
}

bool Bitmap::Allocate(int width, int height) {
    if (!AllocateUncleared(width, height)) return false;
    Erase(kTransparent);
    return true;
}

bool Bitmap::AllocateUncleared(int width, int height) {
    Free();
    if (width < 0 || height < 0 || width > kMaxSide || height > kMaxSide) return false;
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    if (count == 0) return true;
    if (count > kMaxPixels) return false;

    std::unique_ptr<Pixel[]> pixels{new (std::nothrow) Pixel[count]};
    if (!pixels) return false;
    Wrap(pixels.get(), width, height);
    owned_ = std::move(pixels);
    return true;
}

void Bitmap::Wrap(Pixel* pixels, int width, int height) {
    Free();
    runsMeasured_ = false;
    if (!pixels || width <= 0 || height <= 0) return;
    pixels_ = pixels;
    width_ = width;
    height_ = height;
}

std::unique_ptr<Pixel[]> Bitmap::TakePixels() {
    std::unique_ptr<Pixel[]> pixels = std::move(owned_);
    Free();
    return pixels;
}

void Bitmap::AdoptPixels(std::unique_ptr<Pixel[]> pixels, int width, int height) {
    Wrap(pixels.get(), width, height);
    if (!IsEmpty()) owned_ = std::move(pixels);
}

void Bitmap::Erase(const IntRect& area, Color color) {
    const IntRect inside = area.Intersection(Bounds());
    if (inside.IsEmpty()) return;
    const Pixel pixel = Premultiply(color);
    for (int y = inside.top; y < inside.bottom; ++y) FillRow(Row(y) + inside.left, inside.Width(), pixel);
    if (AlphaOf(color) != kOpaque) opaque_ = false;
}

bool Bitmap::CopyPixelsFrom(std::span<const uint8_t> bytes) {
    if (bytes.size() < ByteCount()) return false;
    if (!IsEmpty()) std::memcpy(pixels_, bytes.data(), ByteCount());
    opaque_ = false;
    runsMeasured_ = false;
    return true;
}

void Bitmap::DetectOpacity() {
    opaque_ = !IsEmpty();
    for (int y = 0; y < height_ && opaque_; ++y) {
        const Pixel* row = Row(y);
        Pixel common = row[0];
        if (AlphaOf(common) == kOpaque) {
#pragma GCC unroll 8
            for (int x = 1; x < width_; ++x) common &= row[x];
        }
        opaque_ = AlphaOf(common) == kOpaque;
    }
}

const PixelRuns& Bitmap::Runs(const IntRect& area) const {
    if (!runs_) runs_ = std::make_unique<PixelRuns>();
    if (!std::exchange(runsMeasured_, true) || runs_->Area() != area) runs_->Measure(*this, area);
    return *runs_;
}

}  // namespace raster
