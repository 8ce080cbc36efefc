// The setup driver's boot-time interfaces: the boot flow, the POST screen and the dialogs that other drivers may use.
#pragma once

#include "uefi/protocol/graphics_output.h"
#include "uefi/types.h"

enum class PostStatus : uint32_t {
    Started = 0,
    PostScreen = 1,
    QuietBootLogo = 2,
    Ready = 3,  // Boot options and language are loaded; the time-out runs.
    EnteringSetup = 4,
    InSetup = 5,
    BootNowMenu = 6,
    Booting = 7,
};

// The value of the BootFlow variable.
enum class BootFlowRequest : uint32_t {
    Normal = 0,
    FirmwareUi = 4,
    BootNowMenu = 6,
    FastBoot = 7,
    HotKeyOption = 0x0A,
    ShowOemImage = 0x0B,
    RegisteredKey = 0x1005,
    FirmwareUpdater = 0xA001,
};

constexpr char16_t kBootFlowName[] = u"BootFlow";
constexpr EFI_GUID kBootFlowGuid = "EF152FB4-7B2F-427D-BDB4-7E0A05826E64"_guid;
constexpr char16_t kEnterUpdaterName[] = u"EnterBriskUpdate";
constexpr EFI_GUID kEnterUpdaterGuid = "96569704-FCF8-4D11-9972-95C0E1FF65B7"_guid;
// 1 from before the flash's first block is written until after its last, under the same GUID: a start that finds it
// knows that the flash holds a torn image, and opens the updater as for EnterBriskUpdate.
constexpr char16_t kFlashUnderWayName[] = u"BriskFlashUnderWay";

// The buttons of a message box, in the low four bits; the high four bits align the text of a text-mode box.
enum class MessageBoxType : uint8_t { NoButtons = 0, Ok = 1, OkCancel = 2, YesNo = 3, Options = 4, Progress = 5 };
constexpr uint8_t kAnswerYes = 0;  // Also "Ok".

enum class ProgressAction : uint8_t { Open = 1, Update = 2, Close = 3 };

struct DialogKey {
    uint16_t scanCode;
    char16_t character;
    uint32_t shiftState;
};

enum class MenuItemKind : uint8_t {
    Ordinary = 0,
    NotSelectable = 1,
    HotKeyOnly = 2,  // Not shown.
    ExitHotKey = 3,  // Not shown; its hot key ends the menu.
};

struct MenuItem {
    uint16_t label = 0;  // 0 draws a separator line.
    uint16_t reserved = 0;
    DialogKey hotKey = {};
    void (*callback)(void* context, void* menu, uint16_t* index, void* reserved) = nullptr;
    void* context = nullptr;
    MenuItemKind kind = MenuItemKind::Ordinary;
};
static_assert(sizeof(MenuItem) == 40);

enum class InputClass : uint8_t { Any = 0, Digits = 1, Letters = 2, LettersAndDigits = 3, Validated = 4 };

struct InputFormField {
    uint16_t label;
    uint8_t maximumLength;
    InputClass characterClass;
    uint8_t isPassword;
    char16_t* buffer;  // Room for maximumLength characters and the terminator.
};
static_assert(sizeof(InputFormField) == 16);

using InputValidator = bool (*)(uint16_t fieldIndex, char16_t character, const char16_t* text);

// The dialog operations, which the setup extension offers with the same arguments.
using ShowMessageFn = EFI_STATUS(const char16_t* title, const char16_t* text, MessageBoxType type, uint8_t* answer);
using StartProgressBarFn = EFI_STATUS(size_t x, size_t y, size_t width, size_t height, size_t steps);
using AdvanceProgressBarFn = EFI_STATUS();
using QueryPostStatusFn = PostStatus();
using ShowTimedNoticeFn = EFI_STATUS(const char16_t* title, const char16_t* text, size_t seconds, EFI_EVENT* timer);
using ShowSelectionMenuFn = EFI_STATUS(EFI_HII_HANDLE handle, uint16_t title, uint16_t legend, MenuItem* items,
                                       uint16_t itemCount, uint16_t* selected);
using ShowMessageWithOptionsFn = EFI_STATUS(const char16_t* title, const char16_t* text, const char16_t* legend,
                                            uint32_t colorKindAndFlags, MessageBoxType type, const uint16_t* options,
                                            size_t optionCount, const DialogKey* hotKeys, size_t hotKeyCount,
                                            uint8_t* answer, DialogKey* key);
using RunProgressWindowFn = EFI_STATUS(ProgressAction action, const char16_t* title, const char16_t* text,
                                       const char16_t* legend, size_t percent, void** window, DialogKey* key);
using ShowInputFormFn = EFI_STATUS(EFI_HII_HANDLE handle, uint16_t title, InputFormField* fields, uint16_t fieldCount,
                                   InputValidator validator);

// The record is writable: a graphical setup visit replaces the dialog operations for its length.
struct PostServicesProtocol {
    static constexpr EFI_GUID kGuid = "8A91B1E1-56C7-4ADC-ABEB-1C2CA1729EFF"_guid;

    EFI_STATUS (*RunBootFlow)();
    EFI_STATUS (*PrintPostText)(const char16_t* text);
    EFI_STATUS (*PrintPostTextAttr)(const char16_t* text, size_t mode);
    EFI_STATUS(*DrawTextOverLogo)
    (const char16_t* text, int64_t x, int64_t y, uint32_t alignment, EFI_GRAPHICS_OUTPUT_BLT_PIXEL foreground,
     EFI_GRAPHICS_OUTPUT_BLT_PIXEL background);
    ShowMessageFn* ShowMessage;
    EFI_STATUS (*ShowTextPostScreen)();
    EFI_STATUS (*MovePostCursor)(size_t column, size_t row);
    EFI_STATUS (*QueryPostCursor)(size_t* column, size_t* row);
    StartProgressBarFn* StartProgressBar;
    AdvanceProgressBarFn* AdvanceProgressBar;
    QueryPostStatusFn* QueryPostStatus;
    ShowTimedNoticeFn* ShowTimedNotice;
    EFI_STATUS (*StoreTextAttribute)(uint8_t attribute);
    ShowSelectionMenuFn* ShowSelectionMenu;
    ShowMessageWithOptionsFn* ShowMessageWithOptions;
    RunProgressWindowFn* RunProgressWindow;
    EFI_STATUS (*LoadTextAttribute)(uint8_t* attribute);
    ShowInputFormFn* ShowInputForm;
};
static_assert(sizeof(PostServicesProtocol) == 18 * sizeof(void*));

struct LogoStatusProtocol {
    static constexpr EFI_GUID kGuid = "73905351-EB4D-4637-A83B-D1BF6C1C48EB"_guid;

    EFI_STATUS (*ClearLogoShownStatus)();
};
