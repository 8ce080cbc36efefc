#include "board/platform/console.h"

#include "board/platform/debug_log.h"
#include "resources/console_font.h"
#include "uefi/base/protocols.h"
#include "uefi/base/text.h"
#include "uefi/protocol/console_control.h"
#include "uefi/protocol/hii_database.h"
#include "uefi/protocol/simple_text_output.h"

namespace board {
namespace {

constexpr size_t kSetupColumns = 100;
constexpr size_t kSetupRows = 31;

// Stock consoles draw text and graphics on one screen, so the mode is only remembered. So is the lock: a real one
// would leave the box that reports a failed flash deaf to keys.
EFI_CONSOLE_CONTROL_SCREEN_MODE gScreenMode = EfiConsoleControlScreenText;
bool gInputLocked = false;

EFI_CONSOLE_CONTROL_PROTOCOL gConsoleControlService{
    .GetMode =
        [](EFI_CONSOLE_CONTROL_PROTOCOL*, EFI_CONSOLE_CONTROL_SCREEN_MODE* mode, bool* graphicsExists, bool* locked) {
            if (mode) *mode = gScreenMode;
            if (graphicsExists) *graphicsExists = true;
            if (locked) *locked = gInputLocked;
            return EFI_SUCCESS;
        },
    .SetMode =
        [](EFI_CONSOLE_CONTROL_PROTOCOL*, EFI_CONSOLE_CONTROL_SCREEN_MODE mode) {
            gScreenMode = mode;
            return EFI_SUCCESS;
        },
    .LockStdIn =
        [](EFI_CONSOLE_CONTROL_PROTOCOL*, const char16_t*) {
            gInputLocked = true;
            return EFI_SUCCESS;
        },
};

}  // namespace

void SelectSetupTextMode() {
    auto* out = gST->ConOut;
    for (int32_t mode = 0; mode < out->Mode->MaxMode; ++mode) {
        size_t columns = 0, rows = 0;
        if (EFI_ERROR(out->QueryMode(out, mode, &columns, &rows))) continue;
        if (columns == kSetupColumns && rows == kSetupRows && !EFI_ERROR(out->SetMode(out, mode))) return;
    }
}

void InstallConsoleFont() {
    const auto* packages = reinterpret_cast<const EFI_HII_PACKAGE_LIST_HEADER*>(kConsoleFont);
    EFI_HII_HANDLE handle = nullptr;
    if (const auto* database = Locate<EFI_HII_DATABASE_PROTOCOL>()) {
        database->NewPackageList(database, packages, nullptr, &handle);
    }
}

void InstallConsoleControl() { InstallOnNewHandle(gConsoleControlService); }

void ShowOnConsole(std::string_view line) {
    gST->ConOut->OutputString(gST->ConOut, (ToUcs2(line) + u"\r\n").c_str());
    Log(line);
}

}  // namespace board
