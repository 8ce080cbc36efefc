#include "frontend/board_info/live_memory.h"

#include "engine/boot/platform/setup_hooks.h"
#include "frontend/board_info/board_info.h"
#include "frontend/board_info/live_memory_tables.h"
#include "frontend/board_info/pci_config.h"
#include "uefi/base/format.h"

namespace {

enum class MemoryController : uint8_t { Unknown, Dct, UmcSwapped, Umc };

constexpr uint8_t kChannelCount = 2;
constexpr uint8_t kZeroColumn = 4;

constexpr PciFunction kDctSelector{0, 24, 1};
constexpr uint32_t kDctSelect = 0x10C;
constexpr uint32_t kDctSelectMask = 0x7;
constexpr PciFunction kDct{0, 24, 2};
constexpr uint32_t kChipSelects[] = {0x40, 0x48};
constexpr uint32_t kPhyIndex = 0x98;
constexpr uint32_t kPhyData = 0x9C;
constexpr uint32_t kPhyAccessDone = 1u << 31;
constexpr int kPhyPolls = 100'000;

constexpr PciFunction kRootComplex{0, 0, 0};
constexpr uint32_t kSmnIndex = 0xB8;
constexpr uint32_t kSmnData = 0xBC;
constexpr uint32_t kUmcBases[] = {0x50000, 0x150000};
constexpr uint32_t kUmcClock = 0x200;
constexpr uint32_t kUmcClockMask = 0x7F;

MemoryController gController = MemoryController::Unknown;
bool gChannelPresent[kChannelCount];

template <typename Row, size_t kCount>
const Row* FindRow(const Row (&table)[kCount], uint16_t promptToken) {
    for (const Row& row : table) {
        if (row.promptToken == promptToken) return &row;
    }
    return nullptr;
}

bool HasUmc() { return gController == MemoryController::Umc || gController == MemoryController::UmcSwapped; }

void SelectDct(uint8_t channel) {
    kDctSelector.Write32(kDctSelect, (kDctSelector.Read32(kDctSelect) & ~kDctSelectMask) | channel);
}

uint32_t ReadUmc(uint8_t channel, uint32_t offset) {
    const bool swapped = gController == MemoryController::UmcSwapped;
    kRootComplex.Write32(kSmnIndex, kUmcBases[swapped ? 1 - channel : channel] + offset);
    return kRootComplex.Read32(kSmnData);
}

bool IsChannelPresent(uint8_t channel) {
    if (HasUmc()) return ReadUmc(channel, kUmcClock) & kUmcClockMask;
    if (gController != MemoryController::Dct) return false;
    SelectDct(channel);
    return kDct.Read32(kChipSelects[0]) || kDct.Read32(kChipSelects[1]);
}

std::optional<uint32_t> ReadDctTimingField(uint16_t promptToken, uint8_t channel) {
    const TimingField* field = FindRow(kDctTimingTable, promptToken);
    if (!field) return std::nullopt;
    SelectDct(channel);
    const uint32_t shift = field->shift + channel * field->shiftPerChannel;
    return (kDct.Read32(field->offset) >> shift & field->mask) + field->bias;
}

// 0 when the PHY does not answer.
uint32_t ReadPhy(uint8_t channel, uint32_t index) {
    SelectDct(channel);
    kDct.Write32(kPhyIndex, index);
    for (int poll = 0; poll < kPhyPolls; ++poll) {
        if (kDct.Read32(kPhyIndex) & kPhyAccessDone) return kDct.Read32(kPhyData);
    }
    return 0;
}

std::u16string ReadPhyImpedanceText(uint16_t promptToken, uint8_t channel) {
    const ImpedanceField* field = FindRow(kPhyImpedanceTable, promptToken);
    if (!field) return u"xxxxx";
    const uint32_t setting = ReadPhy(channel, field->index) & field->mask;
    for (const Impedance& impedance : field->impedances) {
        if (impedance.setting == setting) return Format(u"%5a", impedance.ohms);
    }
    return Format(u"%5d", 0);
}

std::u16string TimingText(uint16_t promptToken, uint8_t channel) {
    if (!gChannelPresent[channel]) return {};
    if (HasUmc()) {
        const TimingField* field = FindRow(kUmcTimingTable, promptToken);
        return Format(u"%5d", field ? ReadUmc(channel, field->offset) >> field->shift & field->mask : 0);
    }
    const auto clocks = ReadDctTimingField(promptToken, channel);
    return clocks ? Format(u"%5d", *clocks) : ReadPhyImpedanceText(promptToken, channel);
}

std::u16string VoltageText(uint16_t promptToken) {
    const VoltageSource* source = FindRow(kVoltageSourceTable, promptToken);
    const auto millivolts = source ? ReadRegulator(source->regulator) : std::nullopt;
    return millivolts ? Format(u"%d.%03dV", *millivolts / 1000, *millivolts % 1000) : NoReading();
}

}  // namespace

std::optional<uint8_t> IsLiveMemoryValue(uint16_t promptToken) {
    gController = MemoryController{GetBoardVariant().value_or(0)};
    for (uint8_t channel = 0; channel < kChannelCount; ++channel) gChannelPresent[channel] = IsChannelPresent(channel);

    const bool onDct = FindRow(kDctTimingTable, promptToken) || FindRow(kPhyImpedanceTable, promptToken);
    if (gController == MemoryController::Dct && onDct) return kLiveTimingKind;
    if (HasUmc() && FindRow(kUmcTimingTable, promptToken)) return kLiveTimingKind;
    if (FindRow(kVoltageSourceTable, promptToken)) return kLiveVoltageKind;
    return std::nullopt;
}

std::u16string FormatLiveMemoryValue(uint16_t promptToken, uint8_t column) {
    if (column < kChannelCount) return TimingText(promptToken, column);
    if (column == kLiveVoltageKind) return VoltageText(promptToken);
    return column == kZeroColumn ? Format(u"%3d", 0) : std::u16string{};
}
