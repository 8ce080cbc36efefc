// The content cache of a view: what it looked like when it was last rendered.
#pragma once

#include <cstddef>
#include <memory>

#include "gui/raster/alpha_keyed_pixels.h"
#include "gui/raster/canvas.h"

// Most views are a flat colour, a picture or nothing at all. Those are composed straight from that description; pixels
// are set aside only once a component really paints.
class COffscreenSurface final : public raster::LazyBitmap {
public:
    // What lies under the component's painting.
    struct Backdrop {
        int width = 0;
        int height = 0;
        raster::Color color = raster::kTransparent;
        const raster::Bitmap* image = nullptr;
        float scale = 1;

        bool operator==(const Backdrop&) const = default;
    };

    COffscreenSurface() = default;
    COffscreenSurface(const COffscreenSurface&) = delete;
    ~COffscreenSurface() { Drop(); }

    // The pixel memory of all surfaces, in bytes, and of those that are packed.
    static size_t TotalPixelBytes();
    static size_t TotalPackedBytes();

    // While one lives, pixels that surfaces give up wait for a surface of the same size to take them, and go back to
    // the heap only when it ends. A render pass is one: a page that is hidden, unless it keeps its caches packed,
    // drops them in the same pass that draws the page shown in its place, whose rows are mostly of the same sizes.
    class PixelReuse {
    public:
        PixelReuse();
        PixelReuse(const PixelReuse&) = delete;
        ~PixelReuse();

    private:
        bool outermost_;
    };

    // A rendering is Begin, painting on the canvas that it returns, and End. End gives the area that changed.
    raster::Canvas Begin(const Backdrop& backdrop, bool keepContents);
    raster::IntRect End(const raster::Canvas& canvas, bool markOpaque);
    // Gives pixels for writing without a canvas.
    raster::Pixel* Expose(int width, int height);
    void Drop();

    // A hidden view keeps its rendering in little room, so that showing it again need not paint it: a flat colour or
    // a small rendering as it is, else the pixels inside its ink. False, changing nothing, for any other rendering, or
    // when the packed renderings of all surfaces would take too much memory.
    bool Pack();
    // Packs the pixels further, in time that the user does not wait for: at a byte each where their colour follows
    // from their alpha, as a text's does.
    void Compact();
    // Puts the packed rendering back as it was. Outside the ink its pixels are then left unset, as compositing reads
    // none of them, unless the view is drawn turned, which samples pixels around those it shows. False, having dropped
    // the rendering, when memory is short.
    bool Unpack(bool readOutsideInk);

    // A packed surface is not rendered until it is unpacked.
    bool IsRendered() const { return rendered_; }
    bool IsPacked() const { return packed_; }
    // Outside this area the surface is transparent.
    const raster::IntRect& InkBounds() const { return ink_; }
    // The pixels to draw, or null when the surface is the flat colour of its backdrop. Only those inside InkBounds are
    // to be read.
    const raster::Bitmap* GetBitmap() const { return bitmap_.IsEmpty() ? backdrop_.image : &bitmap_; }
    raster::Color GetColor() const { return backdrop_.color; }
    // A component writes its pixels directly, so the surface cannot tell when they change.
    bool IsWrittenDirectly() const { return exposed_; }
    // Whether it shows a picture that it does not own, whose pixels stay as they are.
    bool ShowsPicture() const { return bitmap_.IsEmpty() && backdrop_.image; }

private:
    raster::Bitmap* Acquire() override;
    // The picture of the backdrop is held in the image cache for as long as the surface shows it.
    void SetBackdrop(const Backdrop& backdrop);
    bool HasPixelsOfSize(int width, int height) const;
    bool AllocatePixels(int width, int height, bool cleared = true);
    void FreePixels();
    void FreePacked();
    void ClearOutsideInk();
    bool BackdropNeedsPixels() const;

    raster::Bitmap bitmap_;
    // What a packed surface keeps of its pixels. Views are many, so a surface that is not packed pays only a pointer.
    struct Packed {
        raster::Bitmap ink;                                 // The pixels inside the ink as they are,
        std::unique_ptr<raster::AlphaKeyedPixels> byAlpha;  // or at a byte each,
        bool keptWhole = false;                             // or the pixels of the surface left in place.
        bool opaque = false;
    };
    std::unique_ptr<Packed> packedPixels_;  // Null for a flat colour.
    Backdrop backdrop_;
    raster::IntRect ink_;
    bool rendered_ = false;
    bool painted_ = false;  // The present rendering has taken the pixels.
    bool keepContents_ = false;
    bool backdropChanged_ = false;
    bool exposed_ = false;
    bool packed_ = false;
    bool outsideInkUnset_ = false;  // Unpacked, the pixels outside the ink hold whatever the memory held.
};
