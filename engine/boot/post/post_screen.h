// Waits for the consoles, then brings up the POST screen (text, or the quiet-boot logo) and starts the key polling.
#pragma once

#include "engine/boot/post/graphics.h"

struct EFI_CONSOLE_CONTROL_PROTOCOL;

enum class QuietBootMode : uint8_t { Off = 0, On = 1, NativeResolution = 2 };

// Null until the POST screen is up, and for good on a machine without Console Control.
extern EFI_CONSOLE_CONTROL_PROTOCOL* gConsoleControl;

// Off as soon as the logo has left the screen.
extern QuietBootMode gQuietBootMode;

EFI_STATUS RegisterConsoleNotifications();
void ShowPostScreen();

// Loads the boot hot keys, asks for the boot and drive passwords and arms the POST key timer.
void StartPostHotKeyPolling();
EFI_STATUS StopPostHotKeyTimer();

// The text POST screen: a small logo above the message area.
void ShowPostLogoScreen();

// From the quiet-boot logo to the text POST screen, at the user's wish.
void LeaveQuietBoot();

// Does nothing without Console Control.
void SwitchConsoleToText();

struct ConsoleSize {
    int columns;
    int rows;
};

// The size of the console's current mode. When it cannot be had, the text screen falls back to 80 x 24.
std::optional<ConsoleSize> QueryConsoleSize();

// Clears the console in those colours, with the cursor off. The text screen's image is not touched.
void ClearConsole(uint8_t attribute);

// Keeps the logo screen across a prompt. The copy is empty unless quiet boot is on; the text POST screen is redrawn.
DecodedImage SaveGopScreen();
void RestoreGopScreen(const DecodedImage& screen);
