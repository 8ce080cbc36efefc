#include "gui/framework/surface.h"

#include <memory>
#include <utility>
#include <vector>

#include "gui/framework/image_cache.h"
#include "gui/raster/rows.h"

namespace {

size_t gPixelBytes = 0;
size_t gPackedBytes = 0;

// The packed renderings of hidden views wait only as long as they fit in this; the rest are painted again when shown.
// A tab's page keeps some 50 KB of its texts so, or four times as much until setup waits for input.
constexpr size_t kMostPackedBytes = 512 * 1024;
// A rendering this small is kept as it is: packing it would save little, and a stretched picture costs much to paint.
constexpr size_t kMostKeptWholeBytes = 8 * 1024;

struct SparePixels {
    std::unique_ptr<raster::Pixel[]> pixels;
    size_t count;
};

// The pixels given up while a PixelReuse lives; null outside one.
std::vector<SparePixels>* gSparePixels = nullptr;

// A surface takes spare pixels that are at most this part more than it needs.
constexpr size_t kMostSpareWasteDivisor = 8;

// Blocks of a surface's size are slow to get from the pool and to give back, and a pass that hides one page and shows
// another would do both for each row. The best fit is taken.
bool TakeSparePixels(raster::Bitmap& bitmap, int width, int height, bool cleared) {
    if (!gSparePixels || width <= 0 || height <= 0) return false;
    const size_t needed = static_cast<size_t>(width) * static_cast<size_t>(height);
    auto best = gSparePixels->end();
    for (auto spare = gSparePixels->begin(); spare != gSparePixels->end(); ++spare) {
        const bool fits = spare->count >= needed && spare->count - needed <= needed / kMostSpareWasteDivisor;
        if (fits && (best == gSparePixels->end() || spare->count < best->count)) best = spare;
    }
    if (best == gSparePixels->end()) return false;
    bitmap.AdoptPixels(std::move(best->pixels), width, height);
    *best = std::move(gSparePixels->back());
    gSparePixels->pop_back();
    if (cleared) bitmap.Erase(raster::kTransparent);
    return true;
}

void KeepSparePixels(raster::Bitmap& bitmap) {
    const size_t count = static_cast<size_t>(bitmap.Width()) * static_cast<size_t>(bitmap.Height());
    if (std::unique_ptr<raster::Pixel[]> pixels = bitmap.TakePixels())
        gSparePixels->push_back({std::move(pixels), count});
}

}  // namespace

size_t COffscreenSurface::TotalPixelBytes() { return gPixelBytes; }
size_t COffscreenSurface::TotalPackedBytes() { return gPackedBytes; }

COffscreenSurface::PixelReuse::PixelReuse() : outermost_{gSparePixels == nullptr} {
    if (outermost_) gSparePixels = new std::vector<SparePixels>;
}

COffscreenSurface::PixelReuse::~PixelReuse() {
    if (outermost_) delete std::exchange(gSparePixels, nullptr);
}

raster::Canvas COffscreenSurface::Begin(const Backdrop& backdrop, bool keepContents) {
    if (packed_) Drop();  // Painted again, as if the view had never been hidden.
    backdropChanged_ = !rendered_ || backdrop != backdrop_;
    SetBackdrop(backdrop);
    keepContents_ = keepContents;
    painted_ = false;
    raster::Canvas canvas{*this, backdrop.width, backdrop.height};
    if (backdrop.scale != 1) canvas.Scale(backdrop.scale, backdrop.scale);
    return canvas;
}

raster::Bitmap* COffscreenSurface::Acquire() {
    if (outsideInkUnset_) ClearOutsideInk();
    painted_ = true;
    if (!HasPixelsOfSize(backdrop_.width, backdrop_.height)) {
        if (!AllocatePixels(backdrop_.width, backdrop_.height)) return nullptr;
    } else if (!keepContents_) {
        bitmap_.Erase(ink_, raster::kTransparent);
    }

    raster::Canvas canvas{bitmap_};
    canvas.DrawPaint({.color = backdrop_.color});
    if (const raster::Bitmap* image = backdrop_.image) {
        canvas.Scale(backdrop_.scale, backdrop_.scale);
        canvas.DrawBitmapRect(*image, image->Bounds(), bitmap_.Bounds());
    }
    return &bitmap_;
}

raster::IntRect COffscreenSurface::End(const raster::Canvas& canvas, bool markOpaque) {
    const bool hadPixels = !bitmap_.IsEmpty();
    if (!painted_ && (BackdropNeedsPixels() || (keepContents_ && hadPixels))) Acquire();
    if (!painted_) FreePixels();
    rendered_ = true;

    const raster::IntRect whole = raster::IntRect::OfSize(backdrop_.width, backdrop_.height);
    const raster::IntRect oldInk = ink_;
    const bool hasBackdrop = backdrop_.image || raster::AlphaOf(backdrop_.color) != 0;
    ink_ = hasBackdrop || markOpaque ? whole : canvas.InkBounds();
    if (keepContents_) ink_ = ink_.Union(oldInk);

    if (painted_ && bitmap_.IsEmpty()) {
        SetBackdrop({});  // Without memory the view shows nothing, instead of a picture of the wrong size.
    } else if (painted_) {
        bitmap_.SetOpaque(markOpaque);
        if (!markOpaque && ink_ == whole) bitmap_.DetectOpacity();
    }
    const bool changed = painted_ || hadPixels || backdropChanged_;
    return changed ? ink_.Union(oldInk) : raster::IntRect{};
}

raster::Pixel* COffscreenSurface::Expose(int width, int height) {
    if (packed_) Drop();
    if (outsideInkUnset_) ClearOutsideInk();
    if (!HasPixelsOfSize(width, height) && !AllocatePixels(width, height)) return nullptr;
    rendered_ = true;
    exposed_ = true;
    ink_ = bitmap_.Bounds();
    bitmap_.SetOpaque(false);
    return bitmap_.Pixels();
}

void COffscreenSurface::Drop() {
    FreePacked();
    FreePixels();
    SetBackdrop({});
    ink_ = {};
    rendered_ = false;
}

bool COffscreenSurface::Pack() {
    if (!rendered_ || exposed_ || keepContents_) return false;  // Kept contents are painted over.
    if (bitmap_.IsEmpty()) {
        // A picture is held decoded for as long as a surface shows it.
        if (backdrop_.image) return false;
    } else if (const size_t bytes = bitmap_.ByteCount(); bytes <= kMostKeptWholeBytes) {
        if (gPackedBytes + bytes > kMostPackedBytes) return false;
        packedPixels_ = std::make_unique<Packed>(Packed{.keptWhole = true});
        gPackedBytes += bytes;
    } else {
        // The copy is quick, and its pixels go at once to the page shown in this one's place.
        const raster::IntRect ink = ink_.Intersection(bitmap_.Bounds());
        auto packed = std::make_unique<Packed>(Packed{.opaque = bitmap_.IsOpaque()});
        if (!ink.IsEmpty()) {
            const size_t inkBytes =
                static_cast<size_t>(ink.Width()) * static_cast<size_t>(ink.Height()) * sizeof(raster::Pixel);
            if (gPackedBytes + inkBytes > kMostPackedBytes || !packed->ink.AllocateUncleared(ink.Width(), ink.Height()))
                return false;
            for (int y = ink.top; y < ink.bottom; ++y) {
                raster::CopyRow(packed->ink.Row(y - ink.top), bitmap_.Row(y) + ink.left, ink.Width());
            }
            gPackedBytes += packed->ink.ByteCount();
        }
        packedPixels_ = std::move(packed);
        FreePixels();
    }
    packed_ = true;
    rendered_ = false;
    return true;
}

void COffscreenSurface::Compact() {
    Packed* packed = packed_ ? packedPixels_.get() : nullptr;
    if (!packed || packed->ink.IsEmpty()) return;
    packed->byAlpha = raster::AlphaKeyedPixels::Pack(packed->ink, packed->ink.Bounds());
    if (!packed->byAlpha) return;
    gPackedBytes += packed->byAlpha->PackedBytes();
    gPackedBytes -= packed->ink.ByteCount();
    packed->ink.Free();
}

bool COffscreenSurface::Unpack(bool readOutsideInk) {
    if (!packed_) return rendered_;
    const Packed* packed = packedPixels_.get();
    const bool hasPixels = packed && !packed->keptWhole && (packed->byAlpha || !packed->ink.IsEmpty());
    if (hasPixels && AllocatePixels(backdrop_.width, backdrop_.height, false)) {
        const raster::IntRect ink = ink_.Intersection(bitmap_.Bounds());
        if (packed->byAlpha) {
            packed->byAlpha->Unpack(bitmap_, ink.left, ink.top);
        } else {
            for (int y = ink.top; y < ink.bottom; ++y) {
                raster::CopyRow(bitmap_.Row(y) + ink.left, packed->ink.Row(y - ink.top), ink.Width());
            }
        }
        bitmap_.SetOpaque(packed->opaque);
        // A view's rectangle is mostly wider than its text, and clearing the rest would cost more than the text.
        outsideInkUnset_ = true;
        if (readOutsideInk) ClearOutsideInk();
    } else if (hasPixels) {
        Drop();
        return false;
    }
    FreePacked();
    rendered_ = true;
    return true;
}

void COffscreenSurface::ClearOutsideInk() {
    outsideInkUnset_ = false;
    const raster::IntRect all = bitmap_.Bounds();
    const raster::IntRect ink = ink_.Intersection(all);
    if (ink.IsEmpty()) return bitmap_.Erase(raster::kTransparent);
    for (const raster::IntRect& band : all.Around(ink)) {
        if (!band.IsEmpty()) bitmap_.Erase(band, raster::kTransparent);
    }
}

void COffscreenSurface::FreePacked() {
    if (const Packed* packed = packedPixels_.get()) {
        if (packed->byAlpha) gPackedBytes -= packed->byAlpha->PackedBytes();
        if (packed->keptWhole) gPackedBytes -= bitmap_.ByteCount();
        gPackedBytes -= packed->ink.ByteCount();
    }
    packedPixels_ = nullptr;
    packed_ = false;
}

void COffscreenSurface::SetBackdrop(const Backdrop& backdrop) {
    if (backdrop.image != backdrop_.image) {
        GetImageCache().Hold(backdrop.image);
        GetImageCache().Release(backdrop_.image);
    }
    backdrop_ = backdrop;
}

bool COffscreenSurface::HasPixelsOfSize(int width, int height) const {
    return !bitmap_.IsEmpty() && bitmap_.Width() == width && bitmap_.Height() == height;
}

bool COffscreenSurface::AllocatePixels(int width, int height, bool cleared) {
    FreePixels();
    if (!TakeSparePixels(bitmap_, width, height, cleared)) {
        cleared ? bitmap_.Allocate(width, height) : bitmap_.AllocateUncleared(width, height);
    }
    gPixelBytes += bitmap_.ByteCount();
    return !bitmap_.IsEmpty();
}

void COffscreenSurface::FreePixels() {
    outsideInkUnset_ = false;
    gPixelBytes -= bitmap_.ByteCount();
    if (gSparePixels) KeepSparePixels(bitmap_);
    bitmap_.Free();
    exposed_ = false;
}

bool COffscreenSurface::BackdropNeedsPixels() const {
    const raster::Bitmap* image = backdrop_.image;
    if (!image) return false;
    const bool stretched =
        image->Width() != backdrop_.width || image->Height() != backdrop_.height || backdrop_.scale != 1;
    return stretched || (raster::AlphaOf(backdrop_.color) != 0 && !image->IsOpaque());
}
