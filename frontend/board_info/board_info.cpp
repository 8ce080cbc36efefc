#include "frontend/board_info/board_info.h"

#include "frontend/board_info/cached_settings.h"
#include "frontend/board_info/storage_ports.h"
#include "frontend/fans/fan_profiles.h"
#include "uefi/base/format.h"
#include "uefi/base/protocols.h"
#include "uefi/base/text.h"
#include "uefi/build_settings.h"
#include "uefi/vendor/board_information.h"

namespace {

constexpr const char16_t* kModuleSlots[kMemoryModuleCount] = {u"DIMM_A1", u"DIMM_B1"};
constexpr size_t kLongestText = 80;
constexpr size_t kCpuNameLineLength = 38;

struct Limits {
    uint64_t lowest;
    uint64_t highest;
};
constexpr Limits kCoreVoltageLimits{0, 1630};
constexpr Limits kMemoryVoltageLimits{0, 2000};
constexpr Limits kRail3V3Limits{2970, 3630};
constexpr Limits kRail5VLimits{4500, 5500};
constexpr Limits kRail12VLimits{10800, 13200};
constexpr Limits kCpuTemperatureLimits{0, 84};
constexpr Limits kBoardTemperatureLimits{0, 59};
constexpr uint64_t kFanLimitStep = 100;

uint64_t PlatformValue(uint32_t PlatformInfoProtocol::*field) {
    const auto* platform = Locate<PlatformInfoProtocol>();
    return platform ? platform->*field : 0;
}

uint64_t ReadSensor(uint32_t (*HardwareMonitorProtocol::*operation)(SensorCode), SensorCode sensor) {
    const auto* monitor = Locate<HardwareMonitorProtocol>();
    return monitor ? (monitor->*operation)(sensor) : 0;
}

uint64_t Voltage(SensorCode sensor) { return ReadSensor(&HardwareMonitorProtocol::ReadVoltage, sensor); }
uint64_t Degrees(SensorCode sensor) { return ReadSensor(&HardwareMonitorProtocol::ReadTemperature, sensor) / 10; }
uint64_t FanSpeed(SensorCode sensor) { return ReadSensor(&HardwareMonitorProtocol::ReadFanSpeed, sensor); }

std::u16string WithWarning(uint64_t value, Limits limits, const std::u16string& text) {
    return value < limits.lowest || value > limits.highest ? kWarningColour + text : text;
}

std::u16string VoltageText(uint64_t millivolts) { return Format(u"%d.%03d V", millivolts / 1000, millivolts % 1000); }

std::u16string VoltageText(BoardValue which, Limits limits) {
    const uint64_t millivolts = GetBoardValue(which);
    return WithWarning(millivolts, limits, VoltageText(millivolts));
}

std::u16string TemperatureText(BoardValue which, Limits limits) {
    const uint64_t degrees = GetBoardValue(which);
    return WithWarning(degrees, limits, Format(u"%d°C", degrees));
}

std::u16string BaseClockText() {
    const uint64_t tenths = GetBoardValue(BoardValue::BaseClock);
    return Format(u"%d.%d MHz", tenths / 10, tenths % 10);
}

std::u16string RatioText() {
    const uint64_t thousandths = GetBoardValue(BoardValue::CpuRatio);
    std::u16string text = Format(u"%d.%03d", thousandths / 1000, thousandths % 1000);
    while (text.back() == u'0') text.pop_back();
    if (text.back() == u'.') text.pop_back();
    return text + u'x';
}

std::u16string CpuNameText() {
    auto* names = Locate<CpuNameProtocol>();
    CpuNameRecord* record = nullptr;
    if (!names || EFI_ERROR(names->GetRecord(names, 0, &record)) || !record || !record->name) return u" ";

    std::u16string name = ToUcs2(record->name).substr(0, kLongestText);
    if (name.size() >= kCpuNameLineLength) {
        if (const size_t space = name.rfind(u' ', kCpuNameLineLength - 1); space != name.npos) name[space] = u'\n';
    }
    return name;
}

InfoText FanText(BoardValue which, const FanSettings& settings) {
    const uint64_t speed = GetBoardValue(which);
    if (speed == 0) return {Format(u"%sN/A", kLabelColour), 0};
    const uint64_t lowest = settings.lowSpeedLimit ? (settings.lowSpeedLimit + 1) * kFanLimitStep + 1 : 0;
    return {WithWarning(speed, {lowest, UINT64_MAX}, Format(u"%d RPM", speed)), speed};
}

std::optional<std::u16string> PlainItemText(InfoItem item) {
    switch (item) {
        case InfoItem::BoardAndVersion:
            return Format(u"%a    BIOS Ver. %a%a", gBuildSettings.boardModel, gBuildSettings.versionPart1,
                          gBuildSettings.versionPart2);
        case InfoItem::CpuName: return CpuNameText();
        case InfoItem::CpuClock: return Format(u"%d MHz", GetBoardValue(BoardValue::CpuClock));
        case InfoItem::BaseClock: return BaseClockText();
        case InfoItem::CpuRatio: return RatioText();
        case InfoItem::CoreVoltage: return VoltageText(BoardValue::CoreVoltage, kCoreVoltageLimits);
        case InfoItem::CpuTemperature: return TemperatureText(BoardValue::CpuTemperature, kCpuTemperatureLimits);
        case InfoItem::BoardTemperature: return TemperatureText(BoardValue::BoardTemperature, kBoardTemperatureLimits);
        case InfoItem::MemorySizeAndClock:
            return Format(u"%d MB (DDR4 %dMHz)", GetBoardValue(BoardValue::MemorySize),
                          GetBoardValue(BoardValue::MemoryClock));
        case InfoItem::MemoryClock: return Format(u"%d MHz", GetBoardValue(BoardValue::MemoryClock));
        case InfoItem::MemoryVoltage: return VoltageText(BoardValue::MemoryVoltage, kMemoryVoltageLimits);
        case InfoItem::SecondMemoryVoltage: return VoltageText(0);
        case InfoItem::MemorySize: return Format(u"%d MB", GetBoardValue(BoardValue::MemorySize));
        case InfoItem::Rail3V3: return VoltageText(BoardValue::Rail3V3, kRail3V3Limits);
        case InfoItem::Rail5V: return VoltageText(BoardValue::Rail5V, kRail5VLimits);
        case InfoItem::Rail12V: return VoltageText(BoardValue::Rail12V, kRail12VLimits);
        default: return std::nullopt;
    }
}

}  // namespace

uint64_t ReadRegulator(const EFI_GUID& regulator) {
    uint64_t millivolts = 0;
    if (const auto* voltage = Locate<VoltageInfoProtocol>(regulator)) voltage->GetVoltage(&millivolts);
    return millivolts;
}

uint64_t GetBoardValue(BoardValue which) {
    switch (which) {
        case BoardValue::CpuClock: return PlatformValue(&PlatformInfoProtocol::cpuClockMhz);
        case BoardValue::BaseClock: return PlatformValue(&PlatformInfoProtocol::baseClockTenthsMhz);
        case BoardValue::CpuRatio: return PlatformValue(&PlatformInfoProtocol::cpuRatioThousandths);
        case BoardValue::MemoryClock: return PlatformValue(&PlatformInfoProtocol::memoryClockMhz);
        case BoardValue::MemorySize: return PlatformValue(&PlatformInfoProtocol::memorySizeMb);
        case BoardValue::CoreVoltage: return Voltage(SensorCode::CoreVoltage);
        case BoardValue::Rail12V: return Voltage(SensorCode::Rail12V);
        case BoardValue::Rail5V: return Voltage(SensorCode::Rail5V);
        case BoardValue::Rail3V3: return Voltage(SensorCode::Rail3V3);
        case BoardValue::MemoryVoltage: return ReadRegulator(VoltageInfoProtocol::kGuid);
        case BoardValue::CpuTemperature: return Degrees(SensorCode::CpuTemperature);
        case BoardValue::BoardTemperature: return Degrees(SensorCode::BoardTemperature);
        case BoardValue::CpuFan: return FanSpeed(SensorCode::CpuFan);
        case BoardValue::ChassisFan: return FanSpeed(SensorCode::ChassisFan);
        default:
            const bool otherFan = which >= BoardValue::FirstOtherFan && which <= BoardValue::LastOtherFan;
            return otherFan ? FanSpeed(SensorCode::None) : 0;
    }
}

std::optional<InfoText> GetInfoItemText(InfoItem item) {
    const auto* vento = FindCachedSettings<VentoVariable>();
    if (!vento || !FindCachedSetup()) return std::nullopt;

    switch (item) {
        case InfoItem::CpuFan: return FanText(BoardValue::CpuFan, vento->cpu);
        case InfoItem::ChassisFan: return FanText(BoardValue::ChassisFan, vento->chassis);
        case InfoItem::LastOtherFan: return FanText(BoardValue::LastOtherFan, vento->cpu);
        default:
            auto text = PlainItemText(item);
            return text ? std::optional{InfoText{std::move(*text)}} : std::nullopt;
    }
}

std::u16string GetDimmTexts(size_t slot) {
    const std::u16string label = Format(u"%s%s: %s", kLabelColour, kModuleSlots[slot], kValueColour);
    const auto* provider = Locate<SystemInfoProviderProtocol>();
    MemoryModuleRecord module{};
    if (!provider || EFI_ERROR(provider->GetMemoryModule(static_cast<uint32_t>(slot), &module))) return label + u"N/A";
    return label + Format(u"%s %dMB %dMHz", Ucs2Field(BytesOf(module.name)), module.sizeMb, module.speedMhz);
}

void InitBoardInfo() {
    BuildVentoProfiles();
    BuildStorageList();
}

bool IsPageAnimationSettingOn() {
    const SetupVariable* setup = FindCachedSetup();
    return !setup || !setup->noTabAnimation;
}
