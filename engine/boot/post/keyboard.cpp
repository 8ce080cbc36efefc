#include "engine/boot/post/keyboard.h"

#include "uefi/base/event.h"
#include "uefi/base/protocols.h"

namespace {

constexpr size_t kPollIntervalMs = 1;

EFI_STATUS ReadWholeKey(KeyCodeInputProtocol& input, KeyRecord& key) {
    const EFI_STATUS status = input.ReadKey(&input, &key);
    return !EFI_ERROR(status) && key.IsPartialStroke() ? EFI_NOT_READY : status;
}

}  // namespace

KeyCodeInputProtocol* ConsoleKeyCodeInput() { return ProtocolOn<KeyCodeInputProtocol>(gST->ConsoleInHandle); }

EFI_STATUS ReadFirstKey(KeyCodeInputProtocol& input, KeyRecord& key) {
    const EFI_STATUS status = ReadWholeKey(input, key);
    if (EFI_ERROR(status)) return status;
    for (KeyRecord typedAhead; !EFI_ERROR(ReadWholeKey(input, typedAhead));) continue;
    return status;
}

KeyRecord WaitForKeyRecord() {
    for (;; StallMilliseconds(kPollIntervalMs)) {
        KeyRecord key;
        auto* input = ConsoleKeyCodeInput();
        if (input && !EFI_ERROR(ReadWholeKey(*input, key))) return key;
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
