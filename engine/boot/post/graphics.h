// The Graphics Output that the engine draws with: finding it, choosing its mode, saving and restoring its picture.
#pragma once

#include "uefi/image/decoded_image.h"

// Null when the machine has no display.
extern EFI_GRAPHICS_OUTPUT_PROTOCOL* gGraphicsOutput;

void FindGraphicsOutput();

// Zero by zero without a display.
ImageSize GetGopResolution();

// Among equally near modes the last one wins.
void SetGopModeNearest(uint32_t width, uint32_t height);

// The same, but the screen is left alone when it has that size already or the size is empty.
void RestoreGopResolution(ImageSize size);

// With quiet boot at native resolution, sets the mode that suits the monitor's preferred timing best.
void SelectGopModeFromEdid();

// A copy of a rectangle of the screen; without pixels when there is no display or no memory.
DecodedImage CaptureScreen(uint32_t x, uint32_t y, ImageSize size);

// Puts back a copy of the whole screen, in the mode nearest the one that it was taken in.
void RestoreCapturedScreen(const DecodedImage& screen);
