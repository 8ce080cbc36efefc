#include "frontend/session/launch.h"

#include "engine/boot/options/boot_now.h"
#include "engine/boot/options/launch.h"
#include "frontend/pages/page_manager.h"
#include "frontend/session/pointer.h"

ScreenLoan::ScreenLoan() : screen_{CaptureScreen(0, 0, GetGopResolution())} { PausePointer(); }

ScreenLoan::~ScreenLoan() {
    ResumePointer();
    RestoreCapturedScreen(screen_);
}

void BootEntryFromSetup(uint16_t entry) {
    gBootNowChoice = entry;
    {
        const ScreenLoan loan;
        BootBootNowEntry(entry);
    }
    ShowCurrentPage();
}

void LaunchShellFromSetup(const char16_t* fallbackPath) {
    {
        const ScreenLoan loan;
        if (EFI_ERROR(BootFvFile(kShellApplicationFile))) BootFilePath(fallbackPath);
    }
    ShowCurrentPage();
}
