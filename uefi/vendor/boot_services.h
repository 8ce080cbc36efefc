// The optional services of other platform drivers that the engine calls on the way to an operating system, and the
// signals that it gives them. A slot that the engine never calls is only a placeholder here.
#pragma once

#include "uefi/types.h"

constexpr EFI_GUID kBeforeBootGuid = "3677770F-EFB2-43B2-B8AE-B302E9604882"_guid;
constexpr EFI_GUID kAfterBootGuid = "8C12A959-70BC-4362-B437-B80514A1916E"_guid;
// Installed for as long as a launch from the boot-now menu lasts.
constexpr EFI_GUID kBootNowLaunchGuid = "C8AC3A9A-3AEA-4526-A2A3-B57E7F68C37E"_guid;
constexpr EFI_GUID kShellFallbackSignalGuid = "06449BC5-4494-4F8C-8773-1D2464C0E7EC"_guid;
constexpr EFI_GUID kConsoleReadyEventGroup = "1BB13967-8B24-411B-9828-18D285A9CC4D"_guid;

struct FastBootProtocol {
    static constexpr EFI_GUID kGuid = "30CB7768-ECDE-445A-BAAC-665445095522"_guid;

    EFI_STATUS (*Launch)();
};

// A picture that the platform wants shown during POST.
struct OemImageProtocol {
    static constexpr EFI_GUID kGuid = "8FE545E5-DCA9-4D52-BFCD-8F13E717015F"_guid;

    EFI_STATUS (*ReleaseImage)(OemImageProtocol* self);
    EFI_STATUS (*GetImage)(OemImageProtocol* self, size_t* x, size_t* y, const uint8_t** image);
};

struct KeyCheckNotifyProtocol {
    static constexpr EFI_GUID kGuid = "C7D5F90C-142D-4378-9CEA-50999C883913"_guid;

    void* unusedOperation;
    void (*KeysPolled)(KeyCheckNotifyProtocol* self, size_t reserved);
};

struct BootNotifyProtocol {
    static constexpr EFI_GUID kGuid = "A33319B5-8EE1-45E0-8C9F-809F5B0902CC"_guid;

    void (*BeforeBoot)();
    void (*AfterBoot)();
};

#pragma pack(push, 1)
struct DirectBootRequest {
    uint8_t requested;
    char16_t folder[64];  // The folder under \EFI that holds the loader.
};
#pragma pack(pop)

// Lets the platform name an operating-system loader that starts in place of the chosen option.
struct DirectBootRequestProtocol {
    static constexpr EFI_GUID kGuid = "473A2909-ED0E-4A61-8792-DC3383C8C01A"_guid;

    void* unusedOperation;
    void (*SetupEntered)();
    bool (*IsBootAllowed)();
    void (*GetRequest)(DirectBootRequest* request);
};

struct TablePlacement {
    uint64_t address;
    size_t size;
};

// Copies tables to the memory below 1 MiB, where older systems search for them.
struct BootTablesReceiverProtocol {
    static constexpr EFI_GUID kGuid = "01FA319E-C36C-4F19-9D9D-D0290DBEE928"_guid;

    void* unusedOperation;
    EFI_STATUS (*PlaceTable)(const void* data, size_t alignment, size_t size, TablePlacement* placement);
};
