#include "board/platform/keyboard.h"

#include "board/platform/input_activity.h"
#include "uefi/base/event.h"
#include "uefi/base/protocols.h"
#include "uefi/vendor/key_code_input.h"

namespace board {
namespace {

EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL* gKeys;
char16_t gInjected = CHAR_NULL;

EFI_STATUS ReadKey(KeyCodeInputProtocol*, KeyRecord* key) {
    if (gInjected != CHAR_NULL) {
        *key = {.character = std::exchange(gInjected, CHAR_NULL)};
        NoteInputTaken();
        return EFI_SUCCESS;
    }
    EFI_KEY_DATA data{};
    const EFI_STATUS status = gKeys->ReadKeyStrokeEx(gKeys, &data);
    if (EFI_ERROR(status)) {
        NoteEmptyKeyPoll();
        return status;
    }
    NoteInputTaken();
    *key = {.scanCode = data.Key.ScanCode,
            .character = data.Key.UnicodeChar,
            .shiftState = data.KeyState.KeyShiftState,
            .toggleState = data.KeyState.KeyToggleState};
    if (key->character >= u' ') key->shiftState &= ~(EFI_LEFT_SHIFT_PRESSED | EFI_RIGHT_SHIFT_PRESSED);
    return EFI_SUCCESS;
}

void SignalWhenKeyWaits(EFI_EVENT event, void*) {
    if (gBS->CheckEvent(gKeys->WaitForKeyEx) == EFI_SUCCESS) {
        gBS->SignalEvent(event);
    } else {
        NoteEmptyKeyPoll();
    }
}

KeyCodeInputProtocol gKeyCodeInput{
    .Reset = [](KeyCodeInputProtocol*, bool extended) { return gKeys->Reset(gKeys, extended); },
    .ReadKey = ReadKey,
};

}  // namespace

void InjectKey(char16_t character) { gInjected = character; }

void InstallKeyCodeInput() {
    gKeys = ProtocolOn<EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL>(gST->ConsoleInHandle);
    if (!gKeys || ProtocolOn<KeyCodeInputProtocol>(gST->ConsoleInHandle)) return;
    gKeyCodeInput.WaitForKey = Event::OnWait(SignalWhenKeyWaits).Release();
    Install(gST->ConsoleInHandle, gKeyCodeInput);
    // The driver may make the output handle the console-input handle too.
    if (gST->ConsoleOutHandle != gST->ConsoleInHandle) Install(gST->ConsoleOutHandle, gKeyCodeInput);
}

}  // namespace board
