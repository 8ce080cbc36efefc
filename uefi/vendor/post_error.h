// The board's optional POST error reporting: it collects errors and asks the user what to do about them.
#pragma once

#include "uefi/types.h"

struct PostErrorStateProtocol {
    static constexpr EFI_GUID kGuid = "3EBBF3E6-455B-4526-8645-AE5DF327FBCD"_guid;
    static constexpr EFI_STATUS kEnterSetup = 0x88000001;  // One of Prompt's ways to ask for setup.

    uint8_t revision;
    uint8_t errorFound;
    uint8_t promptForced;
    void* reserved0;
    EFI_STATUS (*Prompt)(uint8_t* enterSetup);
    void* reserved2;
    void* reserved3;
    void (*Collect)();
};

struct PostErrorCheckProtocol {
    static constexpr EFI_GUID kGuid = "E9B69347-0A01-43BE-99C1-85C0E146D4E0"_guid;

    EFI_STATUS (*Check)(PostErrorStateProtocol* state);
};

constexpr char16_t kCmosFailFlagName[] = u"CMOSfailflag";
constexpr EFI_GUID kCmosFailFlagGuid = "C89DC9C7-5105-472C-A743-B1621E142B41"_guid;

struct CmosFailFlag {
    uint8_t reserved;
    uint8_t failed;
};
