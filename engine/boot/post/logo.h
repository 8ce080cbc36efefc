// The quiet-boot screen: the board's logo, the platform's badges, the key hint and the progress bar.
#pragma once

#include "uefi/image/decoded_image.h"

struct ProgressBarState;

// Firmware files whose raw section is a BMP or JPEG picture.
constexpr EFI_GUID kQuietBootLogoFile = "7BB28B99-61BB-11D5-9A5D-0090273FC14D"_guid;
constexpr EFI_GUID kPostLogoFile = "63819805-67BB-46EF-AA8D-1524A19A01E4"_guid;
constexpr EFI_GUID kUhdLogoFile = "88EAB212-C64F-4DE0-B83C-0DBE614EEACC"_guid;

void ShowQuietBootLogo();

// The key hint as a picture, for screens on which a line of text would be too small to read.
void ShowUhdLogo();

// Draws the picture that the platform has asked for.
EFI_STATUS ShowOemImage();

// Goes back to the graphics mode that the logo was drawn in, where the boot graphics table says it is.
void RestoreLogoResolution();

// Draws the next step.
void DrawProgressBar(ProgressBarState& bar);
