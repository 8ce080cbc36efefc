#include "frontend/board_info/board_info.h"

#include "engine/hii_strings.h"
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
    uint64_t lowest = 0;
    uint64_t highest = UINT64_MAX;
};
constexpr Limits kCoreVoltageLimits{0, 1630};
constexpr Limits kMemoryVoltageLimits{0, 2000};
constexpr Limits kRail3V3Limits{2970, 3630};
constexpr Limits kRail5VLimits{4500, 5500};
constexpr Limits kRail12VLimits{10800, 13200};
constexpr Limits kCpuTemperatureLimits{0, 84};
constexpr Limits kBoardTemperatureLimits{0, 59};
constexpr uint64_t kFanLimitStep = 100;

using Reading = std::optional<uint64_t>;

Reading PlatformValue(uint32_t PlatformInfoProtocol::*field) {
    const auto* platform = Locate<PlatformInfoProtocol>();
    return platform ? Reading{platform->*field} : std::nullopt;
}

Reading ReadSensor(uint32_t (*HardwareMonitorProtocol::*operation)(SensorCode), SensorCode sensor) {
    const auto* monitor = Locate<HardwareMonitorProtocol>();
    return monitor ? Reading{(monitor->*operation)(sensor)} : std::nullopt;
}

Reading Voltage(SensorCode sensor) { return ReadSensor(&HardwareMonitorProtocol::ReadVoltage, sensor); }
Reading FanSpeed(SensorCode sensor) { return ReadSensor(&HardwareMonitorProtocol::ReadFanSpeed, sensor); }

Reading Degrees(SensorCode sensor) {
    const Reading tenths = ReadSensor(&HardwareMonitorProtocol::ReadTemperature, sensor);
    return tenths ? Reading{*tenths / 10} : std::nullopt;
}

std::u16string Megahertz(uint64_t value) { return Format(u"%d MHz", value); }
std::u16string TenthsOfMegahertz(uint64_t tenths) { return Format(u"%d.%d MHz", tenths / 10, tenths % 10); }
std::u16string Megabytes(uint64_t value) { return Format(u"%d MB", value); }
std::u16string Volts(uint64_t millivolts) { return Format(u"%d.%03d V", millivolts / 1000, millivolts % 1000); }
std::u16string Celsius(uint64_t degrees) { return Format(u"%d°C", degrees); }

std::u16string Ratio(uint64_t thousandths) {
    std::u16string text = Format(u"%d.%03d", thousandths / 1000, thousandths % 1000);
    while (text.back() == u'0') text.pop_back();
    if (text.back() == u'.') text.pop_back();
    return text + u'x';
}

std::u16string MemorySizeAndClock(uint64_t megabytes) {
    return Format(u"%d MB (DDR4 %dMHz)", megabytes, GetBoardValue(BoardValue::MemoryClock).value_or(0));
}

std::u16string NoReadingText() { return kLabelColour + NoReading(); }

std::u16string WithWarning(uint64_t value, Limits limits, const std::u16string& text) {
    return value < limits.lowest || value > limits.highest ? kWarningColour + text : text;
}

std::u16string ReadingText(BoardValue which, std::u16string (*inUnits)(uint64_t), Limits limits = {}) {
    const Reading value = GetBoardValue(which);
    return value ? WithWarning(*value, limits, inUnits(*value)) : NoReadingText();
}

std::u16string CpuNameText() {
    auto* names = Locate<CpuNameProtocol>();
    CpuNameRecord* record = nullptr;
    if (!names || EFI_ERROR(names->GetRecord(names, 0, &record)) || !record || !record->name) return NoReadingText();

    std::u16string name = ToUcs2(record->name).substr(0, kLongestText);
    if (name.size() >= kCpuNameLineLength) {
        if (const size_t space = name.rfind(u' ', kCpuNameLineLength - 1); space != name.npos) name[space] = u'\n';
    }
    return name;
}

InfoText FanText(BoardValue which, const FanSettings& settings) {
    const uint64_t speed = GetBoardValue(which).value_or(0);
    if (speed == 0) return {NoReadingText(), 0};
    const uint64_t lowest = settings.lowSpeedLimit ? (settings.lowSpeedLimit + 1) * kFanLimitStep + 1 : 0;
    return {WithWarning(speed, {.lowest = lowest}, Format(u"%d RPM", speed)), speed};
}

std::optional<std::u16string> PlainItemText(InfoItem item) {
    switch (item) {
        case InfoItem::BoardAndVersion:
            return Format(EngineText(Str::BoardAndVersion), gBuildSettings.boardModel, gBuildSettings.versionPart1,
                          gBuildSettings.versionPart2);
        case InfoItem::CpuName: return CpuNameText();
        case InfoItem::CpuClock: return ReadingText(BoardValue::CpuClock, Megahertz);
        case InfoItem::BaseClock: return ReadingText(BoardValue::BaseClock, TenthsOfMegahertz);
        case InfoItem::CpuRatio: return ReadingText(BoardValue::CpuRatio, Ratio);
        case InfoItem::CoreVoltage: return ReadingText(BoardValue::CoreVoltage, Volts, kCoreVoltageLimits);
        case InfoItem::CpuTemperature: return ReadingText(BoardValue::CpuTemperature, Celsius, kCpuTemperatureLimits);
        case InfoItem::BoardTemperature:
            return ReadingText(BoardValue::BoardTemperature, Celsius, kBoardTemperatureLimits);
        case InfoItem::MemorySizeAndClock: return ReadingText(BoardValue::MemorySize, MemorySizeAndClock);
        case InfoItem::MemoryClock: return ReadingText(BoardValue::MemoryClock, Megahertz);
        case InfoItem::MemoryVoltage: return ReadingText(BoardValue::MemoryVoltage, Volts, kMemoryVoltageLimits);
        case InfoItem::SecondMemoryVoltage: return Volts(0);
        case InfoItem::MemorySize: return ReadingText(BoardValue::MemorySize, Megabytes);
        case InfoItem::Rail3V3: return ReadingText(BoardValue::Rail3V3, Volts, kRail3V3Limits);
        case InfoItem::Rail5V: return ReadingText(BoardValue::Rail5V, Volts, kRail5VLimits);
        case InfoItem::Rail12V: return ReadingText(BoardValue::Rail12V, Volts, kRail12VLimits);
        default: return std::nullopt;
    }
}

}  // namespace

std::u16string NoReading() { return EngineText(Str::NotAvailable); }

std::optional<uint64_t> ReadRegulator(const EFI_GUID& regulator) {
    const auto* voltage = Locate<VoltageInfoProtocol>(regulator);
    uint64_t millivolts = 0;
    if (!voltage || EFI_ERROR(voltage->GetVoltage(&millivolts))) return std::nullopt;
    return millivolts;
}

std::optional<uint64_t> GetBoardValue(BoardValue which) {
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
            return otherFan ? FanSpeed(SensorCode::None) : std::nullopt;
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
    if (!provider || EFI_ERROR(provider->GetMemoryModule(static_cast<uint32_t>(slot), &module)))
        return label + NoReading();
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
