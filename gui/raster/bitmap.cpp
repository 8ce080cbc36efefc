/*
 * Manages where a bitmap's pixels live: memory of its own, a caller's memory, or a compact block
 * in which neighbouring equal rows are stored once. Rows are found through rowIndex_, which points
 * at a common identity table or, while rows are shared, at the bitmap's own sharedRows_. Writers
 * of whole areas first undo the sharing, since a write to a stored row would show in each row that
 * repeats it. The opacity flag and the measured runs describe the pixels, so code that changes
 * pixels has to reset them as well.
 */
#include "gui/raster/bitmap.h"

#include <array>
#include <cstring>
#include <new>
#include <utility>
#include <vector>

#include "gui/raster/pixel_runs.h"
#include "gui/raster/rows.h"

namespace raster {
namespace {

std::array<uint16_t, Bitmap::kMaxSide> OwnRowIndex() {
    std::array<uint16_t, Bitmap::kMaxSide> index;
    for (size_t y = 0; y < index.size(); ++y) index[y] = static_cast<uint16_t>(y);
    return index;
}

const std::array<uint16_t, Bitmap::kMaxSide> kOwnRows = OwnRowIndex();

}  // namespace

const uint16_t* Bitmap::OwnRows() { return kOwnRows.data(); }

Bitmap::Bitmap() = default;
Bitmap::Bitmap(Bitmap&& other) noexcept { *this = std::move(other); }
Bitmap::~Bitmap() = default;

// Leaves the other bitmap empty, pointing at the identity table again. The moved rowIndex_ stays
// valid because sharedRows_ hands over its heap block without relocating it.
Bitmap& Bitmap::operator=(Bitmap&& other) noexcept {
    owned_ = std::move(other.owned_);
    sharedRows_ = std::move(other.sharedRows_);
    rowIndex_ = std::exchange(other.rowIndex_, OwnRows());
    distinctRows_ = std::exchange(other.distinctRows_, 0);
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
    // A size such as 0 x 5 succeeds, but the bitmap stays 0 x 0.
    if (count == 0) return true;
    // The side limits alone are not enough: 16384 x 1024 is exactly the most pixels allowed, while
    // 16384 x 1025 passes the side test and fails here.
    if (count > kMaxPixels) return false;

    std::unique_ptr<Pixel[]> pixels{new (std::nothrow) Pixel[count]};
    if (!pixels) return false;
    Wrap(pixels.get(), width, height);
    // Ownership is stored after Wrap, because Wrap starts with Free, which would delete pixels
    // already held in owned_.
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
    // Whoever takes them counts on a row for every line.
    UnshareRows();
    // Moved out before Free, which would delete them. Wrapped pixels have no owner here, so the
    // result is null and the bitmap is emptied all the same.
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
    UnshareRows();
    const Pixel pixel = Premultiply(color);
    for (int y = inside.top; y < inside.bottom; ++y) FillRow(Row(y) + inside.left, inside.Width(), pixel);
    // The flag is only ever cleared here: an opaque fill of a part says nothing about the rest.
    if (AlphaOf(color) != kOpaque) opaque_ = false;
}

bool Bitmap::CopyPixelsFrom(std::span<const uint8_t> bytes) {
    if (bytes.size() < ByteCount()) return false;
    UnshareRows();
    if (!IsEmpty()) std::memcpy(pixels_, bytes.data(), ByteCount());
    // The new bytes are not examined, so the bitmap counts as not opaque until DetectOpacity or
    // SetOpaque says otherwise. The runs are reset by hand because memcpy goes through pixels_
    // directly, past Row and Pixels.
    opaque_ = false;
    runsMeasured_ = false;
    return true;
}

bool Bitmap::SharingPays(int width, int height, size_t repeated) {
    // Below this the row table and a second copy while sharing cost more than they save.
    constexpr size_t kLeastSavedBytes = 16 * 1024;
    const size_t tableBytes = static_cast<size_t>(height) * sizeof(uint16_t);
    // For 100 x 200 pixels the bar is 16384 + 400 bytes: 40 repeated rows save 16000 and do not
    // pay, 50 save 20000 and do.
    return repeated * static_cast<size_t>(width) * sizeof(Pixel) >= kLeastSavedBytes + tableBytes;
}

void Bitmap::ShareRepeatedRows() {
    if (sharedRows_ || !owned_ || height_ < 2) return;
    const size_t height = static_cast<size_t>(height_);
    std::vector<bool> repeats(height);
    size_t distinct = height;
    for (int y = 1; y < height_; ++y) {
        // Each row is compared with its neighbour above, so equal rows further apart are stored
        // separately. Rows A A B A keep three rows.
        repeats[y] = RowsEqual(pixels_ + ptrdiff_t{y} * width_, pixels_ + ptrdiff_t{y - 1} * width_, width_);
        distinct -= repeats[y];
    }
    if (!SharingPays(width_, height_, height - distinct)) return;

    const size_t width = static_cast<size_t>(width_);
    std::unique_ptr<Pixel[]> kept{new (std::nothrow) Pixel[distinct * width]};
    std::unique_ptr<uint16_t[]> rows{new (std::nothrow) uint16_t[height]};
    // Sharing is optional, so without memory the bitmap simply stays as it was.
    if (!kept || !rows) return;
    size_t next = 0;
    for (int y = 0; y < height_; ++y) {
        if (!repeats[y]) CopyRow(kept.get() + next++ * width, pixels_ + ptrdiff_t{y} * width_, width_);
        // Row 0 is never marked as a repeat, so next is at least 1 here. Rows A A B A give the
        // table 0, 0, 1, 2.
        rows[y] = static_cast<uint16_t>(next - 1);
    }
    KeepSharedRows(std::move(kept), std::move(rows), distinct);
}

bool Bitmap::AllocateSharedRows(int width, int height, std::unique_ptr<uint16_t[]> rows, size_t distinct) {
    if (!rows || distinct == 0 || distinct > static_cast<size_t>(height) ||
        !AllocateUncleared(width, static_cast<int>(distinct)) || IsEmpty()) {
        Free();
        return false;
    }
    // The allocation was made for the distinct rows alone; from here on the height is that of the
    // whole picture, and the row table bridges the two.
    height_ = height;
    KeepSharedRows(std::move(owned_), std::move(rows), distinct);
    return true;
}

void Bitmap::KeepSharedRows(std::unique_ptr<Pixel[]> kept, std::unique_ptr<uint16_t[]> rows, size_t distinct) {
    // This frees the former block, so rows must have been copied out of it by now.
    owned_ = std::move(kept);
    pixels_ = owned_.get();
    sharedRows_ = std::move(rows);
    rowIndex_ = sharedRows_.get();
    distinctRows_ = distinct;
}

size_t Bitmap::StoredBytes() const { return sharedRows_ ? distinctRows_ * RowBytes() : ByteCount(); }

void Bitmap::CopySharedRowsApart() const {
    const size_t width = static_cast<size_t>(width_);
    // A reader cannot be refused, so without memory for the copy this stops.
    std::unique_ptr<Pixel[]> apart{new Pixel[width * static_cast<size_t>(height_)]};
    for (int y = 0; y < height_; ++y) CopyRow(apart.get() + ptrdiff_t{y} * width_, Row(y), width_);
    // Row reads through the old block and the old table, so both are replaced only after the last
    // row is copied. Row pointers obtained earlier are dangling from here on, even though the
    // method is const.
    owned_ = std::move(apart);
    pixels_ = owned_.get();
    sharedRows_.reset();
    rowIndex_ = OwnRows();
    distinctRows_ = 0;
}

void Bitmap::DetectOpacity() {
    opaque_ = !IsEmpty();
    for (int y = 0; y < height_ && opaque_; ++y) {
        const Pixel* row = Row(y);
        // ANDing a row together keeps all alpha bits set only if each pixel has them set: one
        // alpha of 0xFE among 0xFF gives 0xFE. The scan ends at the first row that is not opaque.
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
    // One area is remembered at a time, so asking for another measures again and overwrites what
    // an earlier returned reference shows.
    if (!std::exchange(runsMeasured_, true) || runs_->Area() != area) runs_->Measure(*this, area);
    return *runs_;
}

}  // namespace raster
