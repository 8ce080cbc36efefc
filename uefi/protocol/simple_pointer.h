// The Simple Pointer protocol: relative movement and two buttons.
#pragma once

#include "uefi/types.h"

struct EFI_SIMPLE_POINTER_MODE {
    uint64_t ResolutionX;
    uint64_t ResolutionY;
    uint64_t ResolutionZ;
    bool LeftButton;
    bool RightButton;
};

struct EFI_SIMPLE_POINTER_STATE {
    int32_t RelativeMovementX;
    int32_t RelativeMovementY;
    int32_t RelativeMovementZ;
    bool LeftButton;
    bool RightButton;
};
static_assert(sizeof(EFI_SIMPLE_POINTER_STATE) == 16);

struct EFI_SIMPLE_POINTER_PROTOCOL {
    static constexpr EFI_GUID kGuid = "31878C87-0B75-11D5-9A4F-0090273FC14D"_guid;

    EFI_STATUS (*Reset)(EFI_SIMPLE_POINTER_PROTOCOL* self, bool extendedVerification);
    EFI_STATUS (*GetState)(EFI_SIMPLE_POINTER_PROTOCOL* self, EFI_SIMPLE_POINTER_STATE* state);
    EFI_EVENT WaitForInput;
    EFI_SIMPLE_POINTER_MODE* Mode;
};
