// The quiet-boot screen: the board's logo, the platform's badges, the key hint and the progress bar.
#pragma once

#include "uefi/image/decoded_image.h"

struct ProgressBarState;

void ShowQuietBootLogo();

// The key hint as a picture, for screens on which a line of text would be too small to read.
void ShowUhdLogo();

// Goes back to the graphics mode that the logo was drawn in, where the boot graphics table says it is.
void RestoreLogoResolution();

// Draws the next step.
void DrawProgressBar(ProgressBarState& bar);
