#include "board/sensors/machine.h"
#include "board/sensors/sensors.h"
#include "uefi/base/text.h"
#include "uefi/vendor/board_information.h"

namespace board {
namespace {

using namespace form::Overclock;

static_assert(kPerformanceBoost.offset == offsetof(OverclockSettings, performanceBoost));
static_assert(kPowerSaving.offset == offsetof(OverclockSettings, powerSaving));

PlatformInfoProtocol gPlatformInfo;

std::string gCpuName = kCpuName;
CpuNameRecord gCpuNameRecord;
CpuNameProtocol gCpuNameProtocol{[](CpuNameProtocol*, size_t, CpuNameRecord** record) -> EFI_STATUS {
    gCpuNameRecord.name = gCpuName.data();
    *record = &gCpuNameRecord;
    return EFI_SUCCESS;
}};

SystemInfoProviderProtocol gSystemInfo{[](uint32_t slot, MemoryModuleRecord* record) -> EFI_STATUS {
    if (slot >= std::size(kMemorySlots)) return EFI_NOT_FOUND;
    StoreUcs2Field(MutableBytesOf(record->name), kModuleMaker);
    record->sizeMb = kModuleSizeMb;
    record->speedMhz = kMemoryProfiles[kStandardMemoryProfile].clockMhz;
    return EFI_SUCCESS;
}};

EFI_STATUS GetMemoryProfile(uint8_t* choice);
EFI_STATUS SetMemoryProfile(uint8_t choice);
MemoryProfileProtocol gMemoryProfiles{[] { return MemoryProfileKind::Both; }, SetMemoryProfile, GetMemoryProfile, {}};

void DescribeChoice(uint8_t choice) {
    StoreUcs2Field(MutableBytesOf(gMemoryProfiles.description),
                   choice < kStandardMemoryProfile ? DescribeMemoryProfile(kMemoryProfiles[choice]) : u"Disabled");
}

EFI_STATUS GetMemoryProfile(uint8_t* choice) {
    const uint8_t edited = kMemoryProfile.Edited();
    DescribeChoice(edited);
    *choice = edited < kStandardMemoryProfile ? edited : MemoryProfileProtocol::kNoChoice;
    return EFI_SUCCESS;
}

// The choice joins the other unsaved changes of setup.
EFI_STATUS SetMemoryProfile(uint8_t choice) {
    if (choice > kStandardMemoryProfile) return EFI_INVALID_PARAMETER;
    DescribeChoice(choice);
    return kMemoryProfile.Edit(choice) ? EFI_SUCCESS : EFI_NOT_READY;
}

// The disks hang on the processor's own SATA controller, so there is no chipset to name.
constexpr ChipsetRecord kChipset{{}, ChipsetRecord::kNoChipset, {}, 0};
StorageInfoProtocol gStorageInfo{{}, &kChipset};

// Each reading reads the saved settings once.
template <uint32_t (*Millivolts)(ByteView saved)>
void InstallRegulator(const EFI_GUID& guid) {
    static VoltageInfoProtocol regulator{[](uint64_t* value) -> EFI_STATUS {
        *value = Millivolts(SavedOverclock());
        return EFI_SUCCESS;
    }};
    InstallOnNewHandle(guid, &regulator);
}

template <const Setting<uint16_t>& setting, uint32_t automatic>
uint32_t Regulated(ByteView saved) {
    return SettingOr(saved, setting, automatic);
}

uint32_t DramMillivolts(ByteView saved) { return ActiveMemoryTimings(saved).millivolts; }
uint32_t TerminationMillivolts(ByteView saved) {
    return SettingOr(saved, kTerminationVoltage, DramMillivolts(saved) / 2);
}

void InstallRegulators() {
    InstallRegulator<DramMillivolts>(VoltageInfoProtocol::kGuid);
    InstallRegulator<CoreMillivolts>(VoltageInfoProtocol::kCore);
    InstallRegulator<TerminationMillivolts>(VoltageInfoProtocol::kTermination);
    InstallRegulator<Regulated<kSocVoltage, 1025>>(VoltageInfoProtocol::kSoc);
    InstallRegulator<Regulated<kChipsetVoltage, 1050>>(VoltageInfoProtocol::kChipset);
    InstallRegulator<Regulated<kStandbyVoltage, 2500>>(VoltageInfoProtocol::kStandby);
    InstallRegulator<Regulated<kPllVoltage, 1800>>(VoltageInfoProtocol::kPll);
    InstallRegulator<Regulated<kWordLineVoltage, 2500>>(VoltageInfoProtocol::kWordLine);
    InstallRegulator<Regulated<kPhyVoltage, 950>>(VoltageInfoProtocol::kPhy);
}

}  // namespace

void InstallInformation() {
    const Bytes saved = SavedOverclock();
    gPlatformInfo = {
        .cpuClockMhz = CpuRatio(saved) * kBaseClockMhz,
        .baseClockTenthsMhz = kBaseClockMhz * 10,
        .cpuRatioThousandths = CpuRatio(saved) * 1000,
        .memoryClockMhz = ActiveMemoryTimings(saved).clockMhz,
        .memorySizeMb = kModuleSizeMb * std::size(kMemorySlots),
    };
    InstallOnNewHandle(gPlatformInfo);
    InstallOnNewHandle(gCpuNameProtocol);
    InstallOnNewHandle(gSystemInfo);
    InstallOnNewHandle(gMemoryProfiles);
    InstallOnNewHandle(gStorageInfo);
    InstallRegulators();
}

void InstallSensors() {
    InstallInformation();
    InstallHardwareMonitor();
    InstallFanController();
}

}  // namespace board
