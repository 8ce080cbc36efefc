// The screen, reached through Graphics Output.
#pragma once

#include <span>

#include "gui/raster/bitmap.h"

struct EFI_GRAPHICS_OUTPUT_PROTOCOL;

class CDisplay {
public:
    // Takes the size of the current mode, and derives the layout scale from it.
    void Attach(EFI_GRAPHICS_OUTPUT_PROTOCOL* graphics);

    EFI_GRAPHICS_OUTPUT_PROTOCOL* GetGraphicsOutput() const { return graphics_; }
    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }

    void SaveScreen();
    // The saved picture is kept.
    void RestoreScreen();
    // Copies each rectangle of a screen-sized bitmap to the same place on the screen.
    void BlitRects(std::span<const raster::IntRect> rects, const raster::Bitmap& source);

private:
    EFI_GRAPHICS_OUTPUT_PROTOCOL* graphics_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    raster::Bitmap saved_;
};

CDisplay& GetDisplay();
