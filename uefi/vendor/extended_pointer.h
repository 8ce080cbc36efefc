// The board's pointer device, as the graphical setup uses it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "uefi/types.h"

// What the device is doing now. A button's code lasts while it is held; a wheel step lasts for one Refresh.
enum class PointerEventCode : uint32_t { None = 0, Secondary = 1, Third = 4, Primary = 6, WheelUp = 7, WheelDown = 10 };

struct ExtendedPointerProtocol {
    static constexpr EFI_GUID kGuid = "C7A7030C-C3D8-45EE-BED9-5D9E76762953"_guid;

    static constexpr uint32_t kSetupMode = 3;
    static constexpr uint32_t kCursorOff = 0;
    static constexpr uint32_t kCursorOn = 2;

    uint8_t state;
    EFI_STATUS (*Refresh)(ExtendedPointerProtocol* self);
    EFI_STATUS (*SetBounds)(ExtendedPointerProtocol* self, int32_t x, int32_t y, int32_t width, int32_t height);
    EFI_STATUS (*Resume)(ExtendedPointerProtocol* self);
    EFI_STATUS (*Pause)(ExtendedPointerProtocol* self);
    void* reserved1;
    EFI_STATUS (*GetPosition)(ExtendedPointerProtocol* self, int32_t* x, int32_t* y, int32_t* z);
    void* reserved2;
    EFI_STATUS (*SetMode)(ExtendedPointerProtocol* self, uint32_t mode);
    EFI_STATUS (*GetEvent)(ExtendedPointerProtocol* self, PointerEventCode* code);
    void* reserved3[2];
    EFI_STATUS (*Stop)(ExtendedPointerProtocol* self);
    void* reserved4[3];
    EFI_STATUS (*SetCursor)(ExtendedPointerProtocol* self, uint32_t setting);
    void* reserved5[2];
    bool (*IsBusy)(ExtendedPointerProtocol* self);
    // Called once for each pass of the main loop, with the caller's own device object.
    EFI_STATUS (*RunPass)(void* device);
};

static_assert(offsetof(ExtendedPointerProtocol, GetPosition) == 0x30);
static_assert(offsetof(ExtendedPointerProtocol, GetEvent) == 0x48);
static_assert(offsetof(ExtendedPointerProtocol, RunPass) == 160);
