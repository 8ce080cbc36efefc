// What the engine offers other drivers while setup runs: its variables, message boxes and a few dialogs.
#pragma once

#include "uefi/types.h"

// Not packed: callers lay it out with natural alignment.
struct HiiMessageRequest {
    uint16_t reserved;
    uint16_t titleToken;
    EFI_HII_HANDLE hiiHandle;
    uint16_t messageToken;
};
static_assert(offsetof(HiiMessageRequest, hiiHandle) == 8 && offsetof(HiiMessageRequest, messageToken) == 16);

struct SetupVariableBuffer {
    void* buffer;
    size_t size;
};

struct SetupVariableTables {
    SetupVariableBuffer* currentValues;  // One entry a variable.
    const void* variableList;            // An offset table of variable records.
};

enum class ProfileMode : uint8_t { Load = 0, Save = 1 };

// The owner of the overclock-profile format: applies the buffer given, or hands out the image to write.
using ProfileSerializer = EFI_STATUS (*)(ProfileMode mode, uint64_t* size, void** buffer);

struct SetupServiceProtocol {
    static constexpr EFI_GUID kGuid = "451175CF-377B-4BBC-B0C3-F592C4920871"_guid;
    static constexpr uint8_t kMessageBoxFailed = 255;

    EFI_STATUS (*GetVariableTables)(SetupVariableTables* tables);
    EFI_STATUS (*WriteSetupVariable)(uint32_t index, const void* data, size_t size);
    // Returns pool memory that the caller frees.
    void* (*ReadSetupVariable)(uint32_t index, size_t* size);
    uint8_t (*ShowHiiMessageBox)(const HiiMessageRequest* request, uint8_t type);
    // The buffer is the live current value, good until the value cache is next reloaded.
    EFI_STATUS (*FindSetupVariable)(const char16_t* name, const EFI_GUID* guid, void** buffer, size_t* size);
    uint64_t (*GetEditCommitFlags)();
    EFI_STATUS (*Reserved)();
    EFI_STATUS(*ShowTextInputDialog)
    (EFI_HII_HANDLE handle, uint16_t titleToken, uint16_t messageToken, char16_t* buffer, size_t length);
    EFI_STATUS (*LaunchOcProfileBrowser)(ProfileSerializer serializer);
    void (*LoadSetupDefaultsService)();
};

constexpr EFI_GUID kSetupServiceReadyGuid = "56A12F31-1AE8-47E8-AB28-4AAF6BDAA834"_guid;
