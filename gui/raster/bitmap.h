// A rectangle of premultiplied 32-bit pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "gui/raster/color.h"
#include "gui/raster/geometry.h"

namespace raster {

class PixelRuns;

// Rows run top down without padding. A bitmap without pixels has the size 0 x 0.
//
// A picture that is only read may keep a row that repeats the one above it once (ShareRepeatedRows): its flat
// stretches then cost one row each. Every read goes through Row or At, which see the same pixels as before; anything
// that writes a whole area, or asks for the pixels as one block, gives each row its own memory again first.
class Bitmap {
public:
    static constexpr int kMaxSide = 16384;
    static constexpr size_t kMaxPixels = 4096 * 4096;

    Bitmap();
    Bitmap(Bitmap&& other) noexcept;
    Bitmap& operator=(Bitmap&& other) noexcept;
    ~Bitmap();

    // Makes transparent pixels. False, leaving the bitmap empty, for an unreasonable size or when memory runs out.
    bool Allocate(int width, int height);
    // The same for a caller that goes on to write every pixel.
    bool AllocateUncleared(int width, int height);
    // Uses pixels that the caller keeps alive.
    void Wrap(Pixel* pixels, int width, int height);
    // Hands its own pixel memory over, leaving the bitmap empty; null when it has none of its own.
    std::unique_ptr<Pixel[]> TakePixels();
    // Owns memory of at least width x height pixels, which keep what they hold.
    void AdoptPixels(std::unique_ptr<Pixel[]> pixels, int width, int height);
    void Free() {
        // Views let go of many surfaces that never took pixels, and of flattened bitmaps that they never made.
        if (pixels_ || owned_ || sharedRows_ || runs_ || width_ != 0 || height_ != 0 || opaque_) *this = Bitmap{};
    }

    void Erase(Color color) { Erase(Bounds(), color); }
    void Erase(const IntRect& area, Color color);
    // False, copying nothing, when the buffer is shorter than the bitmap.
    bool CopyPixelsFrom(std::span<const uint8_t> bytes);
    // Keeps each run of equal rows as one, when that saves enough to be worth it. Only an owned bitmap shares rows.
    void ShareRepeatedRows();
    // Whether keeping `repeated` rows of a picture that size as the rows above them saves enough to be worth it.
    static bool SharingPays(int width, int height, size_t repeated);
    // Makes room, uncleared, for a picture of `distinct` different rows, where row y is the rows[y]-th of them (0 at
    // the top, and one more at each row that differs from the one above). Writing Row(y) writes every row that repeats
    // it. False, leaving the bitmap empty, as for AllocateUncleared.
    bool AllocateSharedRows(int width, int height, std::unique_ptr<uint16_t[]> rows, size_t distinct);
    // The bytes that hold the pixels: ByteCount, or less while rows are shared.
    size_t StoredBytes() const;

    int Width() const { return width_; }
    int Height() const { return height_; }
    IntRect Bounds() const { return IntRect::OfSize(width_, height_); }
    bool IsEmpty() const { return pixels_ == nullptr; }
    size_t RowBytes() const { return static_cast<size_t>(width_) * sizeof(Pixel); }
    size_t ByteCount() const { return RowBytes() * static_cast<size_t>(height_); }
    std::span<const uint8_t> AsBytes() const { return {reinterpret_cast<const uint8_t*>(Pixels()), ByteCount()}; }

    // Handing out pixels for writing forgets what was measured of them.
    Pixel* Pixels() {
        runsMeasured_ = false;
        UnshareRows();
        return pixels_;
    }
    const Pixel* Pixels() const {
        UnshareRows();
        return pixels_;
    }
    // For a bitmap that shares no rows: it is called for every pixel that some drawing touches.
    Pixel* Row(int y) {
        runsMeasured_ = false;
        return pixels_ + ptrdiff_t{rowIndex_[y]} * width_;
    }
    const Pixel* Row(int y) const { return pixels_ + ptrdiff_t{rowIndex_[y]} * width_; }
    Pixel At(int x, int y) const { return Row(y)[x]; }

    // An opaque bitmap is copied instead of blended, and hides whatever lies below it.
    bool IsOpaque() const { return opaque_; }
    void SetOpaque(bool opaque) { opaque_ = opaque; }
    // Sets the flag from what the pixels hold.
    void DetectOpacity();
    // Where the pixels are transparent or opaque, measured when first asked for after they last changed. Those outside
    // the area must be transparent. That holds only while every change goes through this object: not for wrapped
    // pixels, nor for a pointer kept and written later.
    const PixelRuns& Runs(const IntRect& area) const;

private:
    // Gives every row its own memory, laid out as usual. The pixels stay what they were, so a reader may call it.
    void UnshareRows() const {
        if (sharedRows_) [[unlikely]]
            CopySharedRowsApart();
    }
    void CopySharedRowsApart() const;
    void KeepSharedRows(std::unique_ptr<Pixel[]> kept, std::unique_ptr<uint16_t[]> rows, size_t distinct);
    // Row y at row y: the index of a bitmap that shares no rows. It is read without a test, which costs less.
    static const uint16_t* OwnRows();

    // While sharedRows_ is set, pixels_ holds only the distinct rows and sharedRows_ has which of them each row is.
    mutable std::unique_ptr<Pixel[]> owned_;
    mutable Pixel* pixels_ = nullptr;
    mutable std::unique_ptr<uint16_t[]> sharedRows_;
    mutable const uint16_t* rowIndex_ = OwnRows();
    mutable size_t distinctRows_ = 0;
    int width_ = 0;
    int height_ = 0;
    bool opaque_ = false;
    mutable bool runsMeasured_ = false;
    mutable std::unique_ptr<PixelRuns> runs_;
};

}  // namespace raster
