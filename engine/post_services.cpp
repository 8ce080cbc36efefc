#include "engine/post_services.h"

#include <algorithm>

#include "engine/boot/options/boot_options.h"
#include "engine/boot/post/bgrt.h"
#include "engine/boot/post/graphics.h"
#include "engine/boot/post/image_drawing.h"
#include "engine/boot/post/logo.h"
#include "engine/boot/post/post_screen.h"
#include "engine/boot_flow.h"
#include "engine/hii_strings.h"
#include "engine/text/dialogs.h"
#include "engine/text/post_message_area.h"
#include "engine/text/screen.h"
#include "uefi/base/protocols.h"
#include "uefi/base/text.h"
#include "uefi/protocol/simple_text_output.h"

ProgressBarState gProgressBar;

namespace {

constexpr size_t kPrintAtCursor = 1;
constexpr EFI_GRAPHICS_OUTPUT_BLT_PIXEL kLightGrey = {0xC0, 0xC0, 0xC0, 0};
constexpr size_t kFatalErrorSeconds = 20;

SetupExtensionProtocol* gExtension = nullptr;

// The extension may keep the pointers that it is given.
EFI_STATUS HandOverContext(SetupExtensionProtocol& extension) {
    static std::vector<std::u16string> wideCodes;
    static std::vector<SetupContextLanguage> languages;
    static size_t languageCount;
    languageCount = gLanguages.size();
    wideCodes.resize(languageCount);
    languages.resize(languageCount);
    for (size_t i = 0; i < languageCount; ++i) {
        wideCodes[i] = ToUcs2(gLanguages[i].code);
        languages[i] = {gLanguages[i].code.c_str(), wideCodes[i].c_str(), gLanguages[i].name.c_str(),
                        gLanguages[i].nameToken};
    }

    const auto give = [&](SetupContextItem item, void* first, void* second) {
        return extension.ExchangeContextItem(item, true, first, second);
    };
    give(SetupContextItem::HiiHandle, gEngineHiiHandle, nullptr);
    give(SetupContextItem::Languages, languages.data(), &languageCount);
    give(SetupContextItem::GraphicsOutput, gGraphicsOutput, nullptr);
    if (!gBootFlowFlags.extensionKeepsPostStatus) give(SetupContextItem::PostStatus, nullptr, &gPostStatus);
    give(SetupContextItem::QuietBootMode, nullptr, &gQuietBootMode);
    give(SetupContextItem::BootFlowFlags, nullptr, &gBootFlowFlags);
    give(SetupContextItem::FreeBootOptionNumber, nullptr, &gFreeBootOptionNumber);
    give(SetupContextItem::FreeDriverOptionNumber, nullptr, &gFreeDriverOptionNumber);
    give(SetupContextItem::BootGraphicsTable, nullptr, &gBgrtTable);
    return give(SetupContextItem::BootGraphicsTableKey, nullptr, &gBgrtTableKey);
}

// A dialog operation: the extension's when there is one, else the text-mode body.
template <auto kSlot, auto kTextBody, class... Arguments>
EFI_STATUS Dialog(Arguments... arguments) {
    if (!gST->ConOut) return EFI_NOT_READY;
    const SetupExtensionProtocol* extension = LocateDisplayOverride();
    return extension ? (extension->*kSlot)(arguments...) : kTextBody(arguments...);
}

// The text box would wipe out the logo of the POST screen.
EFI_STATUS TextMessageBoxOverLogo(const char16_t* title, const char16_t* text, MessageBoxType type, uint8_t* answer) {
    if (gPostStatus != PostStatus::PostScreen || !gGraphicsOutput) return TextMessageBox(title, text, type, answer);
    const DecodedImage screen = CaptureScreen(0, 0, GetGopResolution());
    const EFI_STATUS status = TextMessageBox(title, text, type, answer);
    RestoreCapturedScreen(screen);
    return status;
}

EFI_STATUS ShowSelectionMenu(EFI_HII_HANDLE handle, uint16_t title, uint16_t legend, MenuItem* items,
                             uint16_t itemCount, uint16_t* selected) {
    if (gPostStatus < PostStatus::Ready) return EFI_NOT_READY;
    return Dialog<&SetupExtensionProtocol::ShowSelectionMenu, TextSelectionMenu>(handle, title, legend, items,
                                                                                 itemCount, selected);
}

EFI_STATUS Print(const char16_t* text, bool wrap) {
    if (!gPostTextEnabled) return EFI_UNSUPPORTED;
    return gST->ConOut ? PrintPostMessageLine(TextView(text), wrap) : EFI_NOT_READY;
}

EFI_STATUS DrawTextOverLogo(const char16_t* text, int64_t x, int64_t y, uint32_t alignment,
                            EFI_GRAPHICS_OUTPUT_BLT_PIXEL foreground, EFI_GRAPHICS_OUTPUT_BLT_PIXEL background) {
    if (!gST->ConOut) return EFI_NOT_READY;
    if (GetGopResolution().width == 0 || gQuietBootMode == QuietBootMode::Off) return EFI_UNSUPPORTED;
    if (TextView(text).empty()) return EFI_SUCCESS;
    const auto bitmap = RenderStringBitmap(text, foreground, background);
    if (!bitmap) return EFI_DEVICE_ERROR;
    const ImageSize size{static_cast<uint32_t>(bitmap->width), static_cast<uint32_t>(bitmap->height)};
    BltImageAligned(bitmap->pixels.data(), size, bitmap->width, {static_cast<ImageAlignment>(alignment), x, y});
    return EFI_SUCCESS;
}

EFI_STATUS ShowTextPostScreen() {
    if (!gPostTextEnabled || gQuietBootMode == QuietBootMode::Off) return EFI_UNSUPPORTED;
    if (!gGraphicsOutput) FindGraphicsOutput();
    if (!gGraphicsOutput) return EFI_UNSUPPORTED;
    gQuietBootMode = QuietBootMode::Off;
    ClearGraphicsScreen();
    InvalidateBgrt();
    MarkAllRowsDirty();
    FlushTextScreen();
    ShowPostLogoScreen();
    return EFI_SUCCESS;
}

EFI_STATUS MovePostCursor(size_t column, size_t row) {
    if (column >= static_cast<size_t>(gScreenColumns) || row >= static_cast<size_t>(gScreenRows))
        return EFI_UNSUPPORTED;
    gPostArea.cursorColumn = static_cast<int>(column);
    gPostArea.cursorRow = static_cast<int>(row);
    return EFI_SUCCESS;
}

EFI_STATUS QueryPostCursor(size_t* column, size_t* row) {
    if (!column || !row) return EFI_INVALID_PARAMETER;
    *column = std::min(gPostArea.cursorColumn, gScreenColumns - 1);
    *row = std::min(gPostArea.cursorRow, gScreenRows - 1);
    return EFI_SUCCESS;
}

// Both progress operations answer with the result of the search for the extension, also when they did the work.
EFI_STATUS StartProgressBar(size_t x, size_t y, size_t width, size_t height, size_t steps) {
    if (const auto* extension = LocateDisplayOverride()) return extension->StartProgressBar(x, y, width, height, steps);
    if (steps == 0) return EFI_INVALID_PARAMETER;
    gProgressBar = {.x = x,
                    .y = y,
                    .width = width / steps * steps,
                    .height = height,
                    .frame = kLightGrey,
                    .fill = kLightGrey,
                    .stepWidth = width / steps,
                    .started = true};
    return EFI_NOT_FOUND;
}

EFI_STATUS AdvanceProgressBar() {
    if (const auto* extension = LocateDisplayOverride()) return extension->AdvanceProgressBar();
    if (!gProgressBar.started) return EFI_UNSUPPORTED;
    DrawProgressBar(gProgressBar);
    return EFI_NOT_FOUND;
}

PostStatus QueryPostStatus() {
    return gBootFlowFlags.extensionKeepsPostStatus && gExtension ? gExtension->QueryPostStatus() : gPostStatus;
}

EFI_STATUS StoreTextAttribute(uint8_t attribute) {
    if (!gST->ConOut) return EFI_NOT_READY;
    gTextAttribute = attribute;
    return EFI_SUCCESS;
}

EFI_STATUS LoadTextAttribute(uint8_t* attribute) {
    if (!gST->ConOut) return EFI_NOT_READY;
    if (!attribute) return EFI_INVALID_PARAMETER;
    *attribute = gTextAttribute;
    return EFI_SUCCESS;
}

EFI_STATUS ClearLogoShownStatus() {
    InvalidateBgrt();
    return EFI_SUCCESS;
}

}  // namespace

PostServicesProtocol gPostServices = {
    .RunBootFlow = RunBootFlow,
    .PrintPostText = [](const char16_t* text) { return Print(text, true); },
    .PrintPostTextAttr = [](const char16_t* text,
                            size_t mode) { return mode == kPrintAtCursor ? Print(text, false) : EFI_UNSUPPORTED; },
    .DrawTextOverLogo = DrawTextOverLogo,
    .ShowMessage = Dialog<&SetupExtensionProtocol::ShowMessage, TextMessageBoxOverLogo>,
    .ShowTextPostScreen = ShowTextPostScreen,
    .MovePostCursor = MovePostCursor,
    .QueryPostCursor = QueryPostCursor,
    .StartProgressBar = StartProgressBar,
    .AdvanceProgressBar = AdvanceProgressBar,
    .QueryPostStatus = QueryPostStatus,
    .ShowTimedNotice = Dialog<&SetupExtensionProtocol::ShowTimedNotice, TextTimedNotice>,
    .StoreTextAttribute = StoreTextAttribute,
    .ShowSelectionMenu = ShowSelectionMenu,
    .ShowMessageWithOptions = Dialog<&SetupExtensionProtocol::ShowMessageWithOptions, TextMessageBoxEx>,
    .RunProgressWindow = Dialog<&SetupExtensionProtocol::RunProgressWindow, TextProgressWindow>,
    .LoadTextAttribute = LoadTextAttribute,
    .ShowInputForm = Dialog<&SetupExtensionProtocol::ShowInputForm, TextInputForm>,
};

LogoStatusProtocol gLogoStatus = {ClearLogoShownStatus};

SetupExtensionProtocol* LocateDisplayOverride() {
    if (!gExtension) gExtension = Locate<SetupExtensionProtocol>();
    if (!gExtension) return nullptr;
    const EFI_STATUS status = HandOverContext(*gExtension);
    gExtension->Attach(gImageHandle, gST);
    return EFI_ERROR(status) ? nullptr : gExtension;
}

bool ShowEngineMessage(std::u16string_view title, std::u16string_view text, MessageBoxType type) {
    uint8_t answer = !kAnswerYes;
    const EFI_STATUS status =
        gPostServices.ShowMessage(std::u16string{title}.c_str(), std::u16string{text}.c_str(), type, &answer);
    return !EFI_ERROR(status) && answer == kAnswerYes;
}

void ShowFatalError(Str reason) {
    EFI_EVENT timer = nullptr;  // It closes itself.
    const std::u16string title = EngineText(Str::UnrecoverableError), text = EngineText(reason);
    const EFI_STATUS status = gPostServices.ShowTimedNotice(title.c_str(), text.c_str(), kFatalErrorSeconds, &timer);
    if (EFI_ERROR(status) && gST->ConOut) gST->ConOut->OutputString(gST->ConOut, text.c_str());
}
