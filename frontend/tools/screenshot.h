// Saves the screen as a BMP file on a USB drive.
#pragma once

// Captures the screen and asks for the drive. It works on every page and inside every dialog, and afterwards shows the
// page and the focus that were there before.
void OnScreenshotKey();
