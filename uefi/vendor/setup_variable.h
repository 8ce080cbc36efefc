// The board's main setup variable: the bytes that the setup driver itself reads or writes.
#pragma once

#include <cstddef>

#include "uefi/types.h"

constexpr char16_t kSetupVariableName[] = u"Setup";
constexpr EFI_GUID kSetupVariableGuid = "EC87D643-EBA4-4BB5-A1E5-3F3E36B20DA9"_guid;

// The form set that holds the board's own pages.
constexpr EFI_GUID kSetupFormSetGuid = "7B59104A-C00D-4158-87FF-F04D6396A915"_guid;

// Values of csmSupport.
constexpr uint8_t kCsmOn = 1;
constexpr uint8_t kCsmOff = 2;

// Every member is a byte, so the record has no padding. The reserved ranges belong to the board.
struct SetupVariable {
    uint8_t reserved0[4];
    uint8_t fastBoot;          // 4
    uint8_t fastBootKeyboard;  // 5: 2 = keyboard not started on a fast boot
    uint8_t reserved6[3];
    uint8_t tpmState;           // 9
    uint8_t tpmOperation;       // 10
    uint8_t tpmEnabledStatus;   // 11
    uint8_t tpmActiveStatus;    // 12
    uint8_t tpmSupport;         // 13
    uint8_t tpmHardware;        // 14
    uint8_t tpmOwnedStatus;     // 15
    uint8_t tpmError;           // 16
    uint8_t tpmSupportDefault;  // 17
    uint8_t tpmAbsent;          // 18
    uint8_t tpm20Device;        // 19
    uint8_t tpmDeviceType;      // 20
    uint8_t reserved21[4];
    uint8_t tpmInterfaceType;  // 25
    uint8_t reserved26[2];
    uint8_t pcrBankActive[5];     // 28: SHA-1, SHA-256, SHA-384, SHA-512, SM3
    uint8_t pcrBankSupported[5];  // 33: the same order
    uint8_t reserved38[2];
    uint8_t discreteTpm;  // 40
    uint8_t reserved41[204];
    uint8_t hideStorageList;  // 245
    uint8_t reserved246[107];
    uint8_t postErrorCode;     // 353
    uint8_t postErrorPending;  // 354
    uint8_t reserved355[67];
    uint8_t csmLaunch;   // 422: 0 = decided from Secure Boot
    uint8_t csmSupport;  // 423: 1 = on, 2 = off
    uint8_t reserved424[4];
    uint8_t csmBootDevices;   // 428
    uint8_t csmNetworkRoms;   // 429: 6 = UEFI network drivers
    uint8_t csmStorageRoms;   // 430
    uint8_t csmVideoRoms;     // 431
    uint8_t csmOtherPciRoms;  // 432
    uint8_t reserved433[3];
    uint8_t startInBriskMode;  // 436
    uint8_t tuningMode;        // 437
    uint8_t noTabAnimation;    // 438
    uint8_t reserved439[2];
    uint8_t bootMenuDisabled;  // 441
    uint8_t reserved442[5];
    uint8_t showKeyHint;  // 447
    uint8_t reserved448[5];
    uint8_t omitHeaderImage;  // 453
    uint8_t reserved454;
};
static_assert(sizeof(SetupVariable) == 455);
static_assert(offsetof(SetupVariable, tpmDeviceType) == 20 && offsetof(SetupVariable, discreteTpm) == 40);
static_assert(offsetof(SetupVariable, hideStorageList) == 245 && offsetof(SetupVariable, postErrorCode) == 353);
static_assert(offsetof(SetupVariable, csmLaunch) == 422 && offsetof(SetupVariable, csmBootDevices) == 428);
static_assert(offsetof(SetupVariable, startInBriskMode) == 436 && offsetof(SetupVariable, bootMenuDisabled) == 441);
static_assert(offsetof(SetupVariable, showKeyHint) == 447 && offsetof(SetupVariable, omitHeaderImage) == 453);
