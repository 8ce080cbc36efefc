// An optional driver that takes over the setup driver's boot-time dialogs and password prompts.
#pragma once

#include "uefi/system_table.h"
#include "uefi/vendor/post_services.h"

// What the setup driver hands to the extension before each use.
enum class SetupContextItem : uint32_t {
    HiiHandle = 0,
    Languages = 3,  // first: an array of SetupContextLanguage; second: its size_t count
    GraphicsOutput = 4,
    PostStatus = 5,
    QuietBootMode = 6,
    BootFlowFlags = 7,
    FreeBootOptionNumber = 8,
    FreeDriverOptionNumber = 9,
    BootGraphicsTable = 12,
    BootGraphicsTableKey = 13,
};

struct SetupContextLanguage {
    const char* code;
    const char16_t* wideCode;
    const char16_t* name;
    uint16_t nameToken;
};
static_assert(sizeof(SetupContextLanguage) == 32);

struct BootFlowFlags {
    uint8_t extensionPrivate[2];
    uint8_t stayInSetup;
    uint8_t extensionKeepsPostStatus;
};

struct SetupExtensionProtocol {
    static constexpr EFI_GUID kGuid = "113FD31A-BE8B-418B-B034-7EAFE5C60C99"_guid;

    ShowMessageFn* ShowMessage;
    StartProgressBarFn* StartProgressBar;
    AdvanceProgressBarFn* AdvanceProgressBar;
    QueryPostStatusFn* QueryPostStatus;
    ShowTimedNoticeFn* ShowTimedNotice;
    ShowSelectionMenuFn* ShowSelectionMenu;
    ShowMessageWithOptionsFn* ShowMessageWithOptions;
    RunProgressWindowFn* RunProgressWindow;
    ShowInputFormFn* ShowInputForm;
    EFI_STATUS (*ReadPasswordEntry)(char16_t* buffer, size_t maximumLength, size_t column, size_t row, void* reserved);
    void (*DrawPasswordBox)(uint16_t title, size_t width, size_t* column, size_t* row);
    void (*ShowInvalidPassword)(size_t width, uint16_t message, size_t column, size_t row, bool wait);
    void (*Attach)(EFI_HANDLE image, EFI_SYSTEM_TABLE* systemTable);
    void* reserved;
    EFI_STATUS (*ExchangeContextItem)(SetupContextItem item, bool toExtension, void* first, void* second);
    uint32_t (*PromptPassword)(uint32_t context, size_t* tries, size_t reserved);  // Returns the access level.
};
static_assert(sizeof(SetupExtensionProtocol) == 16 * sizeof(void*));
