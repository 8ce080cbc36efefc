// The Console Control protocol: switches the screen between text and graphics.
#pragma once

#include "uefi/types.h"

enum EFI_CONSOLE_CONTROL_SCREEN_MODE : uint32_t {
    EfiConsoleControlScreenText,
    EfiConsoleControlScreenGraphics,
};

struct EFI_CONSOLE_CONTROL_PROTOCOL {
    static constexpr EFI_GUID kGuid = "F42F7782-012E-4C12-9956-49F94304F721"_guid;

    EFI_STATUS(*GetMode)
    (EFI_CONSOLE_CONTROL_PROTOCOL* self, EFI_CONSOLE_CONTROL_SCREEN_MODE* mode, bool* graphicsExists,
     bool* stdInLocked);
    EFI_STATUS (*SetMode)(EFI_CONSOLE_CONTROL_PROTOCOL* self, EFI_CONSOLE_CONTROL_SCREEN_MODE mode);
    EFI_STATUS (*LockStdIn)(EFI_CONSOLE_CONTROL_PROTOCOL* self, const char16_t* password);
};
