// The dialogs that are made of a message box: messages, the timed notice and the progress window.
#include <algorithm>

#include "engine/hii_strings.h"
#include "engine/text/dialogs.h"
#include "engine/text/key_actions.h"
#include "engine/text/message_box.h"
#include "uefi/base/pool.h"
#include "uefi/base/text.h"

namespace {

constexpr size_t kMostOptions = 4;
constexpr uint64_t kMillisecondsPerSecond = 1000;

// Never destroyed at the driver's end, when there may be no screen left to restore.
MessageBoxControl* gTimedNoticeBox = nullptr;

std::u16string Copy(const char16_t* text) { return std::u16string{TextView(text)}; }

// A box keeps its text, the same again in lines, and perhaps the screen under it.
bool HasRoomForBox(const char16_t* text) {
    return CanAllocate(sizeof(TextScreenBuffer) + 2 * BytesOfElements(TextView(text)).size());
}

DialogKey AsDialogKey(const KeyRecord& key) { return {key.scanCode, key.character, key.shiftState}; }

void CloseTimedNotice() { delete std::exchange(gTimedNoticeBox, nullptr); }

void OnTimedNoticeExpired(EFI_EVENT timer, void*) {
    CloseTimedNotice();
    gBS->CloseEvent(timer);
}

// A text that the caller leaves out is the one that the last window had.
std::u16string ProgressText(Str name, const char16_t* given) {
    if (!given) return EngineText(name);
    SetStringAllLanguages(gEngineHiiHandle, static_cast<uint16_t>(name), given);
    return given;
}

EFI_STATUS OpenProgressWindow(const char16_t* title, const char16_t* text, const char16_t* legend, void*& window) {
    if (!HasRoomForBox(text)) return EFI_UNSUPPORTED;
    auto* box = new MessageBoxControl{{.title = ProgressText(Str::ProgressBoxTitle, title),
                                       .text = ProgressText(Str::ProgressBoxText, text),
                                       .type = MessageBoxType::Progress}};
    box->SetLegend(Copy(legend));
    window = box;
    return box->Draw();
}

EFI_STATUS UpdateProgressWindow(MessageBoxControl& box, const char16_t* text, size_t percent, DialogKey* key) {
    box.SetPercent(percent);
    if (text) box.SetText(text);
    box.Draw();
    const auto pressed = ReadKeyWithTimeout();
    if (pressed && key) *key = AsDialogKey(*pressed);
    return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS TextMessageBox(const char16_t* title, const char16_t* text, MessageBoxType type, uint8_t* answer) {
    if (answer) *answer = kNoAnswer;
    if (!HasRoomForBox(text)) return EFI_OUT_OF_RESOURCES;
    MessageBoxControl box{{.title = Copy(title), .text = Copy(text), .type = type}};
    const uint8_t button = RunMessageBoxLoop(box);
    if (answer) *answer = button;
    return EFI_SUCCESS;
}

EFI_STATUS TextMessageBoxEx(const char16_t* title, const char16_t* text, const char16_t* legend,
                            uint32_t colorKindAndFlags, MessageBoxType type, const uint16_t* options,
                            size_t optionCount, const DialogKey* hotKeys, size_t hotKeyCount, uint8_t* answer,
                            DialogKey* key) {
    if (!gST->ConOut) return EFI_NOT_READY;
    if (!title || !text || (optionCount && !options) || (hotKeyCount && !hotKeys)) return EFI_INVALID_PARAMETER;
    if (type == MessageBoxType::Options && optionCount == 0) return EFI_INVALID_PARAMETER;
    if (type == MessageBoxType::Options && optionCount > kMostOptions) return EFI_UNSUPPORTED;
    if (!HasRoomForBox(text)) return EFI_OUT_OF_RESOURCES;

    MessageBoxControl box{{title, text, type, Copy(legend), colorKindAndFlags & ~kClearScreenFirst,
                           std::vector<uint16_t>(options, options + std::min(optionCount, kMostOptions))}};
    if (colorKindAndFlags & kClearScreenFirst) ClearTextScreen();

    for (ActionSource source; !box.Answer();) {
        box.Draw();
        if (!source.NextAction()) continue;
        box.HandleAction(source.action);
        const KeyRecord* pressed = source.action.Key();
        if (!pressed) continue;
        if (std::any_of(hotKeys, hotKeys + hotKeyCount,
                        [&](const DialogKey& hot) { return MatchesKey(*pressed, hot); })) {
            if (key) *key = AsDialogKey(*pressed);
            return EFI_SUCCESS;
        }
        if (hotKeyCount == 0 && !box.HasButtons()) return EFI_SUCCESS;
    }
    if (answer) *answer = *box.Answer();
    return EFI_SUCCESS;
}

EFI_STATUS TextTimedNotice(const char16_t* title, const char16_t* text, size_t seconds, EFI_EVENT* timer) {
    if (!HasRoomForBox(text)) return EFI_OUT_OF_RESOURCES;
    const RaisedTpl holdEarlierTimers{TPL_CALLBACK};
    CloseTimedNotice();
    gTimedNoticeBox = new MessageBoxControl{{.title = Copy(title), .text = Copy(text)}};
    gTimedNoticeBox->Draw();
    if (seconds == 0) return EFI_SUCCESS;

    Event expiry = Event::Timer(OnTimedNoticeExpired);
    const EFI_STATUS status = expiry.StartOnce(seconds * kMillisecondsPerSecond);
    if (EFI_ERROR(status)) return status;
    EFI_EVENT closesItself = expiry.Release();
    if (timer) *timer = closesItself;
    return EFI_SUCCESS;
}

EFI_STATUS TextProgressWindow(ProgressAction action, const char16_t* title, const char16_t* text,
                              const char16_t* legend, size_t percent, void** window, DialogKey* key) {
    if (action == ProgressAction::Open)
        return window ? OpenProgressWindow(title, text, legend, *window) : EFI_INVALID_PARAMETER;
    auto* box = window ? static_cast<MessageBoxControl*>(*window) : nullptr;
    if (action == ProgressAction::Update) return box ? UpdateProgressWindow(*box, text, percent, key) : EFI_UNSUPPORTED;
    if (action == ProgressAction::Close && box) {
        delete box;
        *window = nullptr;
    }
    return EFI_SUCCESS;
}
