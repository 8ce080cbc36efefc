// The Legacy BIOS protocol of the compatibility support module, and the BIOS Boot Specification table behind it.
#pragma once

#include "uefi/protocol/device_path.h"

enum class BbsDeviceType : uint16_t {
    Floppy = 1,
    HardDisk = 2,
    CdRom = 3,
    Pcmcia = 4,
    Usb = 5,
    EmbeddedNetwork = 6,
    Bev = 0x80,
};

constexpr uint16_t BBS_DO_NOT_BOOT_FROM = 0xFFFC;
constexpr uint16_t BBS_UNPRIORITIZED_ENTRY = 0xFFFD;
constexpr uint16_t BBS_LOWEST_PRIORITY = 0xFFFE;
constexpr uint16_t BBS_IGNORE_ENTRY = 0xFFFF;

#pragma pack(push, 1)
struct BBS_TABLE {
    uint16_t BootPriority;
    uint32_t Bus;
    uint32_t Device;
    uint32_t Function;
    uint8_t Class;
    uint8_t SubClass;
    uint16_t MfgStringOffset;
    uint16_t MfgStringSegment;
    BbsDeviceType DeviceType;
    uint16_t StatusFlags;
    uint16_t BootHandlerOffset;
    uint16_t BootHandlerSegment;
    uint16_t DescStringOffset;
    uint16_t DescStringSegment;
    uint32_t HandlerFields[5];
    uint8_t AssignedDriveNumber;
    uint32_t InterruptHandlers[2];
    EFI_HANDLE DeviceHandle;  // The platform keeps it in the two words reserved for the BIOS vendor.
};
static_assert(sizeof(BBS_TABLE) == 69 && offsetof(BBS_TABLE, AssignedDriveNumber) == 52);

struct HDD_INFO {
    uint8_t Controller[21];
    uint16_t IdentifyDrive[2][256];  // Master, then slave.
};
static_assert(sizeof(HDD_INFO) == 1045);
#pragma pack(pop)

struct EFI_LEGACY_BIOS_PROTOCOL {
    static constexpr EFI_GUID kGuid = "DB9A1E3D-45CB-4ABB-853B-E5387FDB2E2D"_guid;

    void* Int86;
    void* FarCall86;
    void* CheckPciRom;
    void* InstallPciRom;
    EFI_STATUS(*LegacyBoot)
    (EFI_LEGACY_BIOS_PROTOCOL* self, const EFI_DEVICE_PATH_PROTOCOL* bootOption, uint32_t loadOptionsSize,
     void* loadOptions);
    void* UpdateKeyboardLedStatus;
    EFI_STATUS(*GetBbsInfo)
    (EFI_LEGACY_BIOS_PROTOCOL* self, uint16_t* hddCount, HDD_INFO** hddInfo, uint16_t* bbsCount, BBS_TABLE** bbsTable);
};
