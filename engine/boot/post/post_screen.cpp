#include "engine/boot/post/post_screen.h"

#include "engine/boot/options/priority_lists.h"
#include "engine/boot/post/bgrt.h"
#include "engine/boot/post/hot_keys.h"
#include "engine/boot/post/logo.h"
#include "engine/boot/security/passwords.h"
#include "engine/boot_flow.h"
#include "engine/hooks.h"
#include "engine/post_services.h"
#include "engine/text/post_message_area.h"
#include "uefi/base/firmware_file.h"
#include "uefi/base/protocols.h"
#include "uefi/protocol/console_control.h"
#include "uefi/protocol/device_path.h"
#include "uefi/protocol/hii_font.h"
#include "uefi/protocol/simple_text_input.h"
#include "uefi/vendor/extended_pointer.h"

EFI_CONSOLE_CONTROL_PROTOCOL* gConsoleControl = nullptr;
QuietBootMode gQuietBootMode = QuietBootMode::Off;

namespace {

constexpr uint64_t kPostKeyIntervalMs = 500;

struct ConsoleArrivalRecord {
    EFI_GUID protocol;
    bool needsDevicePath = false;
    void* registration = nullptr;
    void* interface = nullptr;
    bool arrived = false;
};

ConsoleArrivalRecord gDisplayArrival{EFI_GRAPHICS_OUTPUT_PROTOCOL::kGuid, true};
ConsoleArrivalRecord gControlArrival{EFI_CONSOLE_CONTROL_PROTOCOL::kGuid};
ConsoleArrivalRecord gInputArrival{EFI_SIMPLE_TEXT_INPUT_PROTOCOL::kGuid};
ConsoleArrivalRecord gOutputArrival{EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL::kGuid};
ConsoleArrivalRecord gPointerArrival{ExtendedPointerProtocol::kGuid};

Event gPostKeyTimer;
bool gPostPollingStarted = false;

bool IsQuietBoot() { return gQuietBootMode != QuietBootMode::Off; }

bool TakeArrivedInterface(ConsoleArrivalRecord& record) {
    while (const EFI_HANDLE handle = NextNotifiedHandle(record.registration)) {
        if (record.needsDevicePath && !ProtocolOn<EFI_DEVICE_PATH_PROTOCOL>(handle)) continue;
        record.interface = ProtocolOn<void>(handle, record.protocol);
        return true;
    }
    return false;
}

// Where input and output are separate devices the input handle must stay, or loaders would lose their keyboard.
void JoinConsoleHandles() {
    if (!ProtocolOn<EFI_SIMPLE_TEXT_INPUT_PROTOCOL>(gST->ConsoleOutHandle)) return;
    gST->ConsoleInHandle = gST->ConsoleOutHandle;
    UpdateTableCrc(gST->Hdr);
}

void OnConsoleProtocolArrival(EFI_EVENT, void* context) {
    auto* record = static_cast<ConsoleArrivalRecord*>(context);
    if (!record || gPostStatus >= PostStatus::EnteringSetup || !TakeArrivedInterface(*record)) return;
    if (record == &gDisplayArrival) gGraphicsOutput = static_cast<EFI_GRAPHICS_OUTPUT_PROTOCOL*>(record->interface);
    if (record->arrived) return;

    record->arrived = record != &gInputArrival || gST->ConIn;
    if (record == &gInputArrival && gST->ConIn) JoinConsoleHandles();
    if (!gDisplayArrival.arrived || !gControlArrival.arrived || !gOutputArrival.arrived) return;

    if (!gConsoleControl) ShowPostScreen();
    if (gST->ConIn && !gPostPollingStarted) {
        StartPostHotKeyPolling();
        gPostPollingStarted = true;
    }
}

void FitScreenToConsole() {
    const auto mode = QueryConsoleSize();
    if (!mode) return;
    if (mode->rows < gScreenRows && mode->columns < gScreenColumns) {
        RepackTextScreen(mode->columns);
        SetTextScreenSize(mode->columns, mode->rows);
    } else if (mode->rows > gScreenRows && mode->columns > gScreenColumns && !IsQuietBoot()) {
        SelectTextMode();
    }
}

void SwitchConsole(EFI_CONSOLE_CONTROL_SCREEN_MODE mode) {
    if (gConsoleControl) gConsoleControl->SetMode(gConsoleControl, mode);
}

void ShowQuietBootScreen() {
    gPostStatus = PostStatus::QuietBootLogo;
    SwitchConsole(EfiConsoleControlScreenGraphics);
    InvokeHook(HookId::PostLogo);
    gProgressBar.shown = true;
    if (gProgressBar.started) gPostServices.AdvanceProgressBar();
}

bool WantsTextScreen() { return gST->ConOut && (!IsQuietBoot() || !gGraphicsOutput); }

void ReplaceLogoByTextScreen() {
    ClearGraphicsScreen();
    InvalidateBgrt();
    ShowPostLogoScreen();
}

// Returns the text rows that the logo covers.
int DrawPostLogo() {
    const auto file = gGraphicsOutput ? ReadFvFile(kPostLogoFile) : std::nullopt;
    if (!file) return 0;

    // The console centres its text area on the screen.
    const ImageSize screen = GetGopResolution();
    const auto margin = [](int64_t pixels, int64_t cells, int64_t cellSize) { return (pixels - cells * cellSize) / 2; };
    const ImagePlacement corner{.x = margin(screen.width, gScreenColumns, EFI_GLYPH_WIDTH),
                                .y = margin(screen.height, gScreenRows, EFI_GLYPH_HEIGHT)};
    const ImageSize logo = DrawImage(*file, corner).size;
    InvalidateBgrt();
    return static_cast<int>((logo.height + EFI_GLYPH_HEIGHT - 1) / EFI_GLYPH_HEIGHT);
}

}  // namespace

EFI_STATUS RegisterConsoleNotifications() {
    std::vector<Event> watches;
    for (auto* record : {&gDisplayArrival, &gControlArrival, &gInputArrival, &gOutputArrival, &gPointerArrival})
        watches.push_back(Event::OnInstall(record->protocol, OnConsoleProtocolArrival, record, &record->registration));
    watches.push_back(Event::OnInstall(EFI_GRAPHICS_OUTPUT_PROTOCOL::kGuid, [](auto...) { FindGraphicsOutput(); }));
    if (!watches.back()) return EFI_OUT_OF_RESOURCES;

    // The protocols may be there already. From here on the events live as long as the driver.
    for (Event& watch : watches) {
        if (watch) gBS->SignalEvent(watch.Release());
    }
    return EFI_SUCCESS;
}

void ShowPostScreen() {
    gConsoleControl = static_cast<EFI_CONSOLE_CONTROL_PROTOCOL*>(gControlArrival.interface);
    BuildLanguageTable();
    gQuietBootMode = ReadQuietBootMode();

    if (gST->ConOut) FitScreenToConsole();
    if (gDisplayArrival.arrived && IsQuietBoot()) ShowQuietBootScreen();
    if (WantsTextScreen()) ReplaceLogoByTextScreen();
    if (gST->ConOut) InvokeHook(HookId::PostScreenReady);
}

void StartPostHotKeyPolling() {
    LoadBootHotKeys();
    const DecodedImage screen = gDisplayArrival.arrived ? SaveGopScreen() : DecodedImage{};
    if (CallPostPasswordHook()) RestoreGopScreen(screen);

    if (gPostKeyTimer) return;
    gPostKeyTimer = Event::Timer(CallPollPostKeysHook);
    if (!EFI_ERROR(gPostKeyTimer.StartPeriodic(kPostKeyIntervalMs))) gPostKeyTimer.Signal();
}

EFI_STATUS StopPostHotKeyTimer() {
    gPostKeyTimer.Close();
    return EFI_SUCCESS;
}

void ShowPostLogoScreen() {
    if (!gST->ConOut) return;
    if (gPostStatus <= PostStatus::InSetup) gPostStatus = PostStatus::PostScreen;

    SwitchConsoleToText();
    const auto mode = QueryConsoleSize();
    if (mode && mode->rows > gScreenRows && mode->columns > gScreenColumns) SelectTextMode();
    // Clearing the console wipes the whole screen, so it comes before the logo.
    ClearConsole(kBlankAttribute);
    ForgetConsoleContents();
    if (gPostStatus >= PostStatus::BootNowMenu) {
        InvalidateBgrt();
        return;
    }
    SetPostMessageArea(DrawPostLogo());
    InvokeHook(HookId::AfterLogo);
}

void LeaveQuietBoot() {
    gQuietBootMode = QuietBootMode::Off;
    ClearGraphicsScreen();
    InvalidateBgrt();
    InvokeHook(HookId::QuietBootExit);
    ShowPostLogoScreen();
}

void SwitchConsoleToText() { SwitchConsole(EfiConsoleControlScreenText); }

std::optional<ConsoleSize> QueryConsoleSize() {
    size_t columns = 0, rows = 0;
    if (gST->ConOut && !EFI_ERROR(gST->ConOut->QueryMode(gST->ConOut, gST->ConOut->Mode->Mode, &columns, &rows)))
        return ConsoleSize{static_cast<int>(columns), static_cast<int>(rows)};
    SetTextScreenSize(kNarrowScreenColumns, kNarrowScreenRows);
    return std::nullopt;
}

void ClearConsole(uint8_t attribute) {
    if (!gST->ConOut) return;
    gST->ConOut->EnableCursor(gST->ConOut, false);
    gST->ConOut->SetAttribute(gST->ConOut, attribute);
    gST->ConOut->ClearScreen(gST->ConOut);
}

DecodedImage SaveGopScreen() {
    FindGraphicsOutput();
    return IsQuietBoot() ? CaptureScreen(0, 0, GetGopResolution()) : DecodedImage{};
}

void RestoreGopScreen(const DecodedImage& screen) {
    if (!screen.pixels.empty()) {
        SwitchConsole(EfiConsoleControlScreenGraphics);
        RestoreCapturedScreen(screen);
    }
    if (WantsTextScreen()) ReplaceLogoByTextScreen();
}
