#include "board/form_texts.h"

#include "board/form_data.h"
#include "board/sensors/machine.h"
#include "uefi/base/format.h"
#include "uefi/base/text.h"
#include "uefi/build_settings.h"
#include "uefi/protocol/driver_health.h"
#include "uefi/protocol/hii_string.h"
#include "uefi/vendor/board_information.h"

namespace board {
namespace {

using form::Question;
using form::Text;

constexpr char16_t kUnknown[] = u"N/A";

// Lists of texts are reached by adding to the id of the first.
constexpr int Distance(Text first, Text last) { return static_cast<int>(last) - static_cast<int>(first); }
static_assert(Distance(Text::BootOption0, Text::BootOption23) == 23 && Distance(Text::Slot0, Text::Slot1) == 1);
static_assert(Distance(Text::DriverOption0, Text::DriverOption7) == 7);

enum class Unit { Degrees, Revolutions, Volts };

struct Reading {
    Question question;
    Text text;
    SensorCode sensor;
    Unit unit;
};

constexpr Reading kReadings[] = {
    {Question::CpuTemperature, Text::CpuTemperature, SensorCode::CpuTemperature, Unit::Degrees},
    {Question::BoardTemperature, Text::BoardTemperature, SensorCode::BoardTemperature, Unit::Degrees},
    {Question::CpuFanSpeed, Text::CpuFanSpeed, SensorCode::CpuFan, Unit::Revolutions},
    {Question::ChassisFanSpeed, Text::ChassisFanSpeed, SensorCode::ChassisFan, Unit::Revolutions},
    {Question::CoreVoltage, Text::CoreVoltage, SensorCode::CoreVoltage, Unit::Volts},
    {Question::Rail3V3, Text::Rail3V3, SensorCode::Rail3V3, Unit::Volts},
    {Question::Rail5V, Text::Rail5V, SensorCode::Rail5V, Unit::Volts},
    {Question::Rail12V, Text::Rail12V, SensorCode::Rail12V, Unit::Volts},
};

std::u16string Measure(const Reading& reading) {
    const auto* monitor = Locate<HardwareMonitorProtocol>();
    if (!monitor) return kUnknown;
    if (reading.unit == Unit::Degrees) return Format(u"%d°C", monitor->ReadTemperature(reading.sensor) / 10);
    if (reading.unit == Unit::Revolutions) return Format(u"%d RPM", monitor->ReadFanSpeed(reading.sensor));
    const uint32_t millivolts = monitor->ReadVoltage(reading.sensor);
    return Format(u"%d.%03d V", millivolts / 1000, millivolts % 1000);
}

// Nothing for an option that is hidden or not in the order.
std::optional<std::u16string> OptionName(const char16_t* kind, uint16_t number, std::span<const uint16_t> order) {
    constexpr uint32_t kHiddenOption = 0x08;
    bool listed = false;
    for (const uint16_t entry : order) listed |= entry == number;
    const auto option = listed ? ReadVariable(Format(u"%s%04X", kind, number)) : std::nullopt;
    if (!option) return std::nullopt;

    ByteReader in{*option};
    const uint32_t attributes = in.U32();
    in.Skip(sizeof(uint16_t));
    std::u16string name = in.Ucs2();
    if (!in.Ok() || attributes & kHiddenOption) return std::nullopt;
    return name;
}

}  // namespace

void FormTexts::Set(Text id, const std::u16string& text, size_t offset) const {
    const auto* strings = Locate<EFI_HII_STRING_PROTOCOL>();
    const auto token = static_cast<EFI_STRING_ID>(static_cast<size_t>(id) + offset);
    for (const char* language : form::kLanguages) {
        strings->SetString(strings, forms_, token, language, text.c_str(), nullptr);
    }
}

void FormTexts::FillAll() const {
    FillInformation();
    FillMemorySlots();
    form::DeleteBootOption::kPresent.Store(FillOptionNames(u"Boot", Text::BootOption0, Text::BootOption23));
    form::DeleteDriverOption::kPresent.Store(FillOptionNames(u"Driver", Text::DriverOption0, Text::DriverOption7));
    form::HealthDrivers::kCount.Store(static_cast<uint16_t>(HandlesWith<EFI_DRIVER_HEALTH_PROTOCOL>().size()));
}

void FormTexts::FillInformation() const {
    Set(Text::BiosVersion, Format(u"%a%a", gBuildSettings.versionPart1, gBuildSettings.versionPart2));
    Set(Text::BuildDate, ToUcs2(gBuildSettings.releaseDate));
    Set(Text::CpuName, ToUcs2(kCpuName));
    const auto* platform = Locate<PlatformInfoProtocol>();
    Set(Text::CpuSpeed, platform ? Format(u"%d MHz", platform->cpuClockMhz) : kUnknown);
    Set(Text::MemorySize,
        platform ? Format(u"%d MB (DDR4-%d)", platform->memorySizeMb, platform->memoryClockMhz) : kUnknown);
}

// The variable tells the setup driver which links to show: a count, then each link's package, prompt and help.
void FormTexts::FillMemorySlots() const {
    ByteWriter links;
    links.U16(std::size(kMemorySlots));
    for (size_t slot = 0; slot < std::size(kMemorySlots); ++slot) {
        Set(Text::Slot0, kMemorySlots[slot], slot);
        links.U64(reinterpret_cast<uintptr_t>(forms_));
        links.U16(static_cast<uint16_t>(static_cast<size_t>(Text::Slot0) + slot)).Write(Text::ModulePart);
    }
    form::MemorySlots::kVariable.Write(links.View());

    Set(Text::ModuleMaker, kModuleMaker);
    Set(Text::ModulePart, kModulePart);
    Set(Text::ModuleSize, Format(u"%d MB", kModuleSizeMb));
    Set(Text::ModuleSpeed, DescribeMemoryProfile(kMemoryProfiles[kStandardMemoryProfile]));
    Set(Text::ModuleProfile1, DescribeMemoryProfile(kMemoryProfiles[0]));
    Set(Text::ModuleProfile2, DescribeMemoryProfile(kMemoryProfiles[1]));
}

void FormTexts::ShowMemoryModule(size_t slot) const { Set(Text::ModuleSlot, kMemorySlots[slot]); }

// Returns a bit for each option number that got a name.
uint32_t FormTexts::FillOptionNames(const char16_t* kind, Text first, Text last) const {
    const auto order = ElementsOf<uint16_t>(ReadVariable(Format(u"%sOrder", kind)).value_or(Bytes{}));
    uint32_t present = 0;
    const auto count = static_cast<uint16_t>(Distance(first, last) + 1);
    for (uint16_t number = 0; number < count; ++number) {
        if (const auto name = OptionName(kind, number, order)) {
            Set(first, *name, number);
            present |= 1u << number;
        }
    }
    return present;
}

void FormTexts::RefreshReading(Question question) const {
    for (const Reading& reading : kReadings) {
        if (reading.question == question) Set(reading.text, Measure(reading));
    }
}

}  // namespace board
