// A storage controller's drives, with their IDENTIFY data and a way to send them ATA commands that carry no data.
#pragma once

#include "uefi/types.h"

struct AtaCommandBlock {
    uint8_t features;
    uint8_t sectorCount;
    uint8_t command;
    uint8_t reserved[46];
};
static_assert(sizeof(AtaCommandBlock) == 49);

struct DriveFeatureDevice {
    DriveFeatureDevice* next;
    uint16_t identify[256];
};

struct DriveFeatureTargetProtocol {
    static constexpr EFI_GUID kGuid = "B2FA4764-3B6E-43D3-91DF-87D15A3E5668"_guid;

    DriveFeatureDevice* firstDevice;
    EFI_STATUS (*SendNonDataCommand)(DriveFeatureDevice* device, AtaCommandBlock* command);
};
