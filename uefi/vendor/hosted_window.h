// A tool of another driver, such as an on-screen keyboard, that draws inside a window of the graphical setup.
#pragma once

#include <cstddef>
#include <cstdint>

#include "uefi/protocol/graphics_output.h"
#include "uefi/types.h"

struct ExtendedPointerProtocol;

enum class HostedInputMode : uint32_t { None = 0, Digits = 1, Text = 3 };

struct HostedWindowProtocol {
    static constexpr EFI_GUID kGuid = "96FD60F3-0BC8-4A11-84F1-2EB1CB5BA5A3"_guid;

    EFI_STATUS (*Start)(HostedWindowProtocol* self);
    void* reserved1[2];
    EFI_STATUS (*Show)(HostedWindowProtocol* self);
    EFI_STATUS (*Hide)(HostedWindowProtocol* self);
    void* reserved2[2];
    EFI_STATUS (*SetInputMode)(HostedWindowProtocol* self, HostedInputMode mode);
    // The area is where the tool draws, in screen pixels. Positions go y first; `origin` is always 0.
    EFI_STATUS (*GetAreaSize)(HostedWindowProtocol* self, uint32_t* width, uint32_t* height);
    EFI_STATUS (*SetAreaPosition)(HostedWindowProtocol* self, uint32_t origin, uint32_t y, uint32_t x);
    EFI_STATUS (*GetAreaPosition)(HostedWindowProtocol* self, uint32_t origin, uint32_t* y, uint32_t* x);
    EFI_STATUS (*SetPointer)(HostedWindowProtocol* self, ExtendedPointerProtocol* pointer);
    bool visible;
    EFI_STATUS (*Stop)(HostedWindowProtocol* self);
    EFI_STATUS (*SetGraphicsOutput)(HostedWindowProtocol* self, EFI_GRAPHICS_OUTPUT_PROTOCOL* output, bool enable);
    void* reserved3;
    // Copies the area's pixels into the pool buffer, or replaces the buffer with another. The caller frees it.
    EFI_STATUS (*GetPixels)(HostedWindowProtocol* self, void** pixels);
};

static_assert(offsetof(HostedWindowProtocol, Show) == 0x18);
static_assert(offsetof(HostedWindowProtocol, SetInputMode) == 0x38);
static_assert(offsetof(HostedWindowProtocol, visible) == 0x60);
static_assert(offsetof(HostedWindowProtocol, GetPixels) == 0x80);
