#include "engine/boot/post/keyboard.h"

#include "uefi/base/event.h"
#include "uefi/base/protocols.h"

namespace {

constexpr size_t kPollIntervalMs = 1;

}  // namespace

KeyCodeInputProtocol* ConsoleKeyCodeInput() { return ProtocolOn<KeyCodeInputProtocol>(gST->ConsoleInHandle); }

KeyRecord WaitForKeyRecord() {
    for (;; StallMilliseconds(kPollIntervalMs)) {
        KeyRecord key;
        auto* input = ConsoleKeyCodeInput();
        if (input && !EFI_ERROR(input->ReadKey(input, &key)) && !key.IsPartialStroke()) return key;
    }
}

EFI_INPUT_KEY WaitForConsoleKey() {
    EFI_INPUT_KEY key{};
    while (!gST->ConIn || EFI_ERROR(gST->ConIn->ReadKeyStroke(gST->ConIn, &key))) StallMilliseconds(kPollIntervalMs);
    return key;
}

void ResetConsoleInput() {
    if (gST->ConIn) gST->ConIn->Reset(gST->ConIn, false);
}
