// The engine's instance of the boot-time service protocol, and the optional extension that it defers to.
#pragma once

#include <string_view>

#include "resources/string_ids.h"
#include "uefi/vendor/post_services.h"
#include "uefi/vendor/setup_extension.h"

// Dialogs go through this record, so that they appear as graphical boxes while the front end has replaced them.
extern PostServicesProtocol gPostServices;
extern LogoStatusProtocol gLogoStatus;

struct ProgressBarState {
    size_t x = 0;
    size_t y = 0;
    size_t width = 0;  // A whole number of steps.
    size_t height = 0;
    EFI_GRAPHICS_OUTPUT_BLT_PIXEL background = {};
    EFI_GRAPHICS_OUTPUT_BLT_PIXEL frame = {};
    EFI_GRAPHICS_OUTPUT_BLT_PIXEL fill = {};
    size_t stepWidth = 0;
    size_t filledWidth = 0;
    bool shown = false;
    bool started = false;
};
extern ProgressBarState gProgressBar;

// Finds the setup extension and hands it the engine's state; nullptr when there is none or it refuses the state.
SetupExtensionProtocol* LocateDisplayOverride();

// Shows a message box through gPostServices. True when the user chose Ok or Yes.
bool ShowEngineMessage(std::u16string_view title, std::u16string_view text, MessageBoxType type = MessageBoxType::Ok);

// Shows the reason for 20 seconds; the caller goes on.
void ShowFatalError(Str reason);
