#include "engine/boot/security/password_box.h"

#include <algorithm>

#include "engine/boot/post/keyboard.h"
#include "engine/boot/post/post_screen.h"
#include "engine/hii_strings.h"
#include "engine/hooks.h"
#include "engine/post_services.h"
#include "engine/text/drawing.h"
#include "engine/text/text_layout.h"

namespace {

constexpr uint8_t kFieldAttribute = EFI_BLUE | EFI_BACKGROUND_LIGHTGRAY;
constexpr int kFieldMargins = 4;
constexpr int kTitleMargins = 6;
constexpr int kRowsBelowTitle = 4;

void PrepareTextConsole() {
    SwitchConsoleToText();
    const auto mode = QueryConsoleSize();
    if (mode && (mode->columns != gScreenColumns || mode->rows != gScreenRows)) SelectTextMode();
    ClearGraphicsScreen();
    ForgetConsoleContents();
    FlushTextScreen();
}

void DrawFieldLine(PasswordField field, int width, std::u16string_view text, uint8_t attribute) {
    FillTextRect(field.column, field.row, width, 1, attribute);
    DrawText(field.column, field.row, text, attribute);
    MarkRowsDirty(field.row, field.row);
    FlushTextScreen();
}

void DrawTypedLength(PasswordField field, size_t typed, size_t maximumLength) {
    DrawFieldLine(field, static_cast<int>(maximumLength), std::u16string(typed, kPasswordMask), kFieldAttribute);
    if (!gST->ConOut) return;
    gST->ConOut->SetCursorPosition(gST->ConOut, field.column + std::min(typed, maximumLength - 1), field.row);
    gST->ConOut->EnableCursor(gST->ConOut, true);
}

std::optional<SecretText> ReadThroughExtension(SetupExtensionProtocol& extension, PasswordField field,
                                               size_t maximumLength) {
    SecretBytes buffer{(maximumLength + 1) * sizeof(char16_t)};
    auto* text = reinterpret_cast<char16_t*>(buffer.View().data());
    if (extension.ReadPasswordEntry(text, maximumLength, field.column, field.row, nullptr) == EFI_ABORTED)
        return std::nullopt;
    text[maximumLength] = CHAR_NULL;
    return SecretText{text};
}

}  // namespace

PromptScreen::PromptScreen() {
    CallPollPostKeysHook();
    ResetConsoleInput();
    saved_ = SaveTextScreen();
}

PromptScreen::~PromptScreen() {
    if (!saved_) return;
    gActiveScreen->attributes = saved_->attributes;
    gActiveScreen->cells = saved_->cells;
}

PasswordField DrawPasswordBox(uint16_t titleToken, int width) {
    if (auto* extension = LocateDisplayOverride()) {
        size_t column = 0, row = 0;
        extension->DrawPasswordBox(titleToken, width, &column, &row);
        return {static_cast<int>(column), static_cast<int>(row)};
    }
    PrepareTextConsole();

    const std::u16string title = titleToken == kNoToken ? u"" : HiiText(gEngineHiiHandle, titleToken);
    const int wanted = std::max(width + kFieldMargins, TextWidthInCells(title) + kTitleMargins);
    const int widest = gScreenColumns - kBorders;
    const int inner = std::min(wanted, widest);
    const int titleLines = (wanted + widest - 1) / widest;
    const int height = titleLines + kRowsBelowTitle;
    const int top = (gScreenRows - 1 - kRowsBelowTitle) / 2;
    const int left = (gScreenColumns - inner - kBorders) / 2;

    FillTextRect(left, top, inner, height, kPasswordBoxAttribute);
    DrawBoxBorder(left, top, inner, height);
    DrawMultilineText(left + 2, top, inner - 3, titleLines, title, kPasswordBoxAttribute);
    MarkRowsDirty(top, top + height - 1);
    FlushTextScreen();
    return {(gScreenColumns - inner) / 2 + 1, top + titleLines + 1};
}

std::optional<SecretText> ReadPasswordEntry(PasswordField field, size_t maximumLength) {
    if (auto* extension = LocateDisplayOverride()) return ReadThroughExtension(*extension, field, maximumLength);

    for (SecretText text;;) {
        DrawTypedLength(field, text.Size(), maximumLength);
        const KeyRecord key = WaitForKeyRecord();
        const bool escape = key.scanCode == SCAN_ESC && key.character == CHAR_NULL;
        if (escape || key.character == CHAR_CARRIAGE_RETURN) {
            ResetConsoleInput();
            return escape ? std::nullopt : std::optional{text};
        }
        if (key.character == CHAR_BACKSPACE) text.RemoveLast();
        if (key.character >= u' ' && key.character <= u'~' && text.Size() < maximumLength) text.Append(key.character);
        if (key.IsEmpty()) InvokeHook(HookId::RejectedKey);
    }
}

void ShowInvalidPassword(PasswordField field, int width, Str message, WaitForEnter wait) {
    if (auto* extension = LocateDisplayOverride()) {
        extension->ShowInvalidPassword(width, static_cast<uint16_t>(message), field.column, field.row,
                                       wait == WaitForEnter::Yes);
        return;
    }
    width = MessageWidth(message, width);
    DrawFieldLine(field, width, EngineText(message), kPasswordBoxAttribute);
    if (wait == WaitForEnter::No) return;
    while (WaitForConsoleKey().UnicodeChar != CHAR_CARRIAGE_RETURN) {
    }
    DrawFieldLine(field, width, {}, kPasswordBoxAttribute);
}

int MessageWidth(Str message, int least) { return std::max(TextWidthInCells(EngineText(message)), least); }
