// Starts other programs from inside setup.
#pragma once

#include <cstdint>

#include "engine/boot/post/graphics.h"

// Lends the screen and the pointer to another program for as long as it lives.
class ScreenLoan {
public:
    ScreenLoan();
    ScreenLoan(const ScreenLoan&) = delete;
    ScreenLoan& operator=(const ScreenLoan&) = delete;
    ~ScreenLoan();

private:
    DecodedImage screen_;
};

// Boots an entry of the boot-now list. When that returns, the current page is shown again.
void BootEntryFromSetup(uint16_t entry);

// Starts the built-in shell, or else the given file. When that returns, the current page is shown again.
void LaunchShellFromSetup(const char16_t* fallbackPath);
