// The protocols through which the board's other drivers report clocks, sensors, memory modules and the chipset.
#pragma once

#include <cstddef>

#include "uefi/types.h"

struct PlatformInfoProtocol {
    static constexpr EFI_GUID kGuid = "C95F8BD2-6C07-488D-95D3-603597ACFABF"_guid;

    uint32_t cpuClockMhz;
    uint32_t baseClockTenthsMhz;
    uint32_t cpuRatioThousandths;
    uint32_t memoryClockMhz;
    uint32_t memorySizeMb;
};

enum class SensorCode : uint16_t {
    None = 0,
    CpuTemperature = 0x91D,
    BoardTemperature = 0x91F,
    CpuFan = 0x921,
    ChassisFan = 0x923,
    CoreVoltage = 0x925,
    Rail3V3 = 0x927,
    Rail5V = 0x929,
    Rail12V = 0x92B,
};

struct HardwareMonitorProtocol {
    static constexpr EFI_GUID kGuid = "4F52A445-7682-45AB-CEB2-152E0C2DB4E6"_guid;

    uint32_t (*ReadTemperature)(SensorCode sensor);  // In tenths of a degree Celsius.
    uint32_t (*ReadVoltage)(SensorCode sensor);      // In millivolts.
    uint32_t (*ReadFanSpeed)(SensorCode sensor);     // In revolutions a minute.
};

// Under its own GUID it gives the memory voltage; each other regulator has the same interface under a GUID below.
struct VoltageInfoProtocol {
    static constexpr EFI_GUID kGuid = "6895BF48-92A7-4AAE-BDC8-7E8B1231C4FF"_guid;
    static constexpr EFI_GUID kCore = "2AE82C66-56F0-47CC-AC88-6413DF3D2B13"_guid;
    static constexpr EFI_GUID kSoc = "6AFC9097-9A43-4BDC-80BF-487167967DB8"_guid;
    static constexpr EFI_GUID kChipset = "D9E31335-3EAE-43A0-927D-353E730E9C02"_guid;
    static constexpr EFI_GUID kStandby = "7A820971-026C-4413-8509-D128274A2B7B"_guid;
    static constexpr EFI_GUID kPll = "100B7135-7E0D-4F78-A011-5CBD6839E92A"_guid;
    static constexpr EFI_GUID kTermination = "9655D846-8F47-4C1C-BC18-97C1837393AE"_guid;
    static constexpr EFI_GUID kWordLine = "BA096440-09FB-4703-A9FB-10EF9CA40778"_guid;
    static constexpr EFI_GUID kPhy = "B5C460EC-F065-4B46-A46C-57A579B0BDA3"_guid;

    EFI_STATUS (*GetVoltage)(uint64_t* millivolts);
};

struct CpuNameRecord {
    uint64_t reserved[2];
    char* name;
};

struct CpuNameProtocol {
    static constexpr EFI_GUID kGuid = "F109F361-370C-4D9C-B1AB-7CA2D4C8B3FF"_guid;

    EFI_STATUS (*GetRecord)(CpuNameProtocol* self, size_t cpu, CpuNameRecord** record);
};

struct MemoryModuleRecord {
    char16_t name[52];
    uint64_t sizeMb;
    uint64_t speedMhz;
};
static_assert(offsetof(MemoryModuleRecord, sizeMb) == 104 && offsetof(MemoryModuleRecord, speedMhz) == 112);

struct SystemInfoProviderProtocol {
    static constexpr EFI_GUID kGuid = "2B1A35EE-E799-40B4-A7BB-B3EA3535D1C7"_guid;

    // Fails for an empty slot.
    EFI_STATUS (*GetMemoryModule)(uint32_t slot, MemoryModuleRecord* record);
};

// Which overclocking profiles the memory modules carry.
enum class MemoryProfileKind : uint8_t { None, First, Second, Both };

// A choice is an index into the profiles on offer, followed by "Disabled".
struct MemoryProfileProtocol {
    static constexpr EFI_GUID kGuid = "20E28787-DF32-4BDA-B7E7-CBBDA3371EF8"_guid;
    static constexpr uint8_t kNoChoice = 0xFF;

    MemoryProfileKind (*GetKind)();
    EFI_STATUS (*Set)(uint8_t choice);
    EFI_STATUS (*Get)(uint8_t* choice);
    char16_t description[64];  // Of the current choice.
};

#pragma pack(push, 1)
struct ChipsetRecord {
    static constexpr uint8_t kNoChipset = 0xFF;

    uint8_t reserved0[28];
    uint8_t rootPortIndex;
    uint8_t reserved29[8];
    uint32_t pciId;  // The vendor in the low half, the device in the high half.
};
#pragma pack(pop)
static_assert(offsetof(ChipsetRecord, rootPortIndex) == 28 && offsetof(ChipsetRecord, pciId) == 37);

struct StorageInfoProtocol {
    static constexpr EFI_GUID kGuid = "DB4A79AC-5BBB-4625-A69E-FEBF9D6D95EB"_guid;

    uint64_t reserved[3];
    const ChipsetRecord* chipset;
};

// The start of the board's overclock settings: the two bytes that the system tuning modes set.
struct OverclockSettings {
    static constexpr char16_t kName[] = u"VARSTORE_OCMR_SETTINGS_NAME";
    static constexpr EFI_GUID kGuid = "C05FBA7D-7A92-49E0-BCEE-233B14DCA803"_guid;

    uint8_t reserved0[8];
    uint8_t performanceBoost;
    uint8_t reserved9[4];
    uint8_t powerSaving;
};
static_assert(offsetof(OverclockSettings, performanceBoost) == 8 && offsetof(OverclockSettings, powerSaving) == 13);
