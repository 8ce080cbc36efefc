// The Form Browser2 protocol: shows forms and lets their drivers reach the values being edited.
#pragma once

#include "uefi/protocol/hii_config_access.h"
#include "uefi/types.h"

using EFI_FORM_ID = uint16_t;

struct EFI_SCREEN_DESCRIPTOR {
    size_t LeftColumn;
    size_t RightColumn;
    size_t TopRow;
    size_t BottomRow;
};

struct EFI_FORM_BROWSER2_PROTOCOL {
    static constexpr EFI_GUID kGuid = "B9D4C360-BCFB-4F9B-9298-53C136982258"_guid;

    EFI_STATUS(*SendForm)
    (const EFI_FORM_BROWSER2_PROTOCOL* self, EFI_HII_HANDLE* handles, size_t handleCount, const EFI_GUID* formSet,
     EFI_FORM_ID form, const EFI_SCREEN_DESCRIPTOR* screen, EFI_BROWSER_ACTION_REQUEST* request);
    EFI_STATUS(*BrowserCallback)
    (const EFI_FORM_BROWSER2_PROTOCOL* self, size_t* resultsSize, char16_t* results, bool retrieve,
     const EFI_GUID* variableGuid, const char16_t* variableName);
};
