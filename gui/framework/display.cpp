/*
 * Copies pixels between bitmaps in memory and the screen through the graphics protocol's Blt.
 * Attach has to run first: until then SaveScreen and BlitRects return without touching the screen.
 * Both directions share Transfer, where the operation decides which side is written.
 */
#include "gui/framework/display.h"

#include "gui/framework/style.h"
#include "uefi/protocol/graphics_output.h"

namespace {

// Moves a rectangle between a screen-sized bitmap and the same place on the screen.
EFI_STATUS Transfer(EFI_GRAPHICS_OUTPUT_PROTOCOL& graphics, EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation,
                    const raster::Bitmap& bitmap, const raster::IntRect& rect) {
    // Blt takes one non-const pointer for both directions, so const is cast away. The bitmap is
    // written only for EfiBltVideoToBltBuffer, which therefore needs a bitmap that may be changed.
    auto* pixels = reinterpret_cast<EFI_GRAPHICS_OUTPUT_BLT_PIXEL*>(const_cast<raster::Pixel*>(bitmap.Pixels()));
    const auto x = static_cast<size_t>(rect.left);
    const auto y = static_cast<size_t>(rect.top);
    return graphics.Blt(&graphics, pixels, operation, x, y, x, y, static_cast<size_t>(rect.Width()),
                        static_cast<size_t>(rect.Height()), bitmap.RowBytes());
}

}  // namespace

CDisplay& GetDisplay() {
    static CDisplay& display = *new CDisplay;
    return display;
}

void CDisplay::Attach(EFI_GRAPHICS_OUTPUT_PROTOCOL* graphics) {
    graphics_ = graphics;
    width_ = static_cast<int>(graphics->Mode->Info->HorizontalResolution);
    height_ = static_cast<int>(graphics->Mode->Info->VerticalResolution);
    gXScale = static_cast<float>(width_) / kDesignWidth;
    gYScale = static_cast<float>(height_) / kDesignHeight;
}

void CDisplay::SaveScreen() {
    if (!graphics_) return;
    const EFI_GRAPHICS_OUTPUT_MODE_INFORMATION& mode = *graphics_->Mode->Info;
    if (saved_.Allocate(static_cast<int>(mode.HorizontalResolution), static_cast<int>(mode.VerticalResolution))) {
        Transfer(*graphics_, EfiBltVideoToBltBuffer, saved_, saved_.Bounds());
    }
}

void CDisplay::RestoreScreen() {
    const raster::IntRect whole = saved_.Bounds();
    BlitRects({&whole, 1}, saved_);
}

void CDisplay::BlitRects(std::span<const raster::IntRect> rects, const raster::Bitmap& source) {
    if (!graphics_) return;
    for (const raster::IntRect& rect : rects) {
        // Blt reads the bitmap by raw address, so a rectangle must not reach past it: one from -10
        // to 20 is copied from 0 to 20.
        const raster::IntRect inside = rect.Intersection(source.Bounds());
        if (!inside.IsEmpty()) Transfer(*graphics_, EfiBltBufferToVideo, source, inside);
    }
}
