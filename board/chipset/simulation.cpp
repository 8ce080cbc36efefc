#include "board/chipset/simulation.h"

#include <map>

#include "board/sensors/machine.h"

namespace board {
namespace {

constexpr uint32_t kExtendedProcessorInfoLeaf = 0x80000001;

constexpr uint64_t kConfigSpace = 0xF8000000;
constexpr uint64_t kSmnIndex = kConfigSpace + 0xB8;
constexpr uint64_t kSmnData = kConfigSpace + 0xBC;
constexpr uint64_t kSataClassCode = kConfigSpace + (17 << 15) + 0x08;
constexpr uint64_t kDctSelect = kConfigSpace + 0xC110C;
constexpr uint64_t kDctRegisters = kConfigSpace + 0xC2000;
constexpr uint64_t kDctRegistersSize = 0x1000;
constexpr uint64_t kPhyIndex = kDctRegisters + 0x98;
constexpr uint64_t kPhyData = kDctRegisters + 0x9C;
constexpr uint32_t kPhyAccessDone = 1u << 31;
constexpr uint64_t kFanPinLevel = 0xFEC30000;
constexpr uint64_t kFanPinDirection = 0xFEC30008;

// Registers that are reached indirectly are kept above the address space, each kind in a range of its own.
constexpr uint64_t kSecondDct = 1ull << 40;
constexpr uint64_t kPhySpace = 2ull << 40;
constexpr uint64_t kSmnSpace = 4ull << 40;

using Registers = std::map<uint64_t, uint32_t>;

hw::CpuidResult gProcessorInfo{.eax = 0x00660F51, .ebx = 0x20000000, .ecx = 0, .edx = 0};
std::map<uint32_t, uint64_t> gMsrs;

uint32_t DriveStrengthCode(uint8_t ohms, std::initializer_list<std::pair<uint8_t, uint8_t>> codes) {
    for (const auto& [impedance, code] : codes) {
        if (impedance == ohms) return code;
    }
    return 0;
}

// The memory controller runs with the timings that were saved.
void TrainMemory(Registers& registers, uint64_t dct) {
    using namespace form::Overclock;
    const Bytes saved = SavedOverclock();
    const MemoryProfile timings = ActiveMemoryTimings(saved);
    const uint64_t base = dct + kDctRegisters;
    registers[base + 0x40] = 1;  // Chip selects: one rank.
    registers[base + 0x48] = 0;
    registers[base + 0x94] = (SettingOr(saved, kCommandRate, 1) - 1u) << 20;
    registers[base + 0x200] =
        timings.casLatency | timings.rasToCas << 8 | timings.rasPrecharge << 16 | uint32_t{timings.rasActive} << 24;
    registers[base + 0x204] = SettingOr(saved, kRowCycle, timings.rasActive + timings.rasPrecharge);
    registers[dct + kPhySpace + 0x3041] = DriveStrengthCode(SettingOr(saved, kAddressDrive, 24),
                                                            {{120, 1}, {60, 3}, {40, 7}, {30, 15}, {24, 31}, {20, 63}});
    registers[dct + kPhySpace + 0x10041] = DriveStrengthCode(
        SettingOr(saved, kDataDrive, 40), {{120, 12}, {80, 15}, {60, 48}, {48, 52}, {40, 112}, {30, 124}});
}

Registers& AllRegisters() {
    static Registers registers;
    if (registers.empty()) {
        registers = {{kSataClassCode, 0x01060100}, {kDctSelect, 0}, {kFanPinLevel, 0}, {kFanPinDirection, 0xFF}};
        TrainMemory(registers, 0);
        TrainMemory(registers, kSecondDct);
    }
    return registers;
}

uint32_t Load(uint64_t key) {
    const auto found = AllRegisters().find(key);
    return found == AllRegisters().end() ? UINT32_MAX : found->second;
}

// Where the register that an address reaches now is kept.
uint64_t Decode(uint64_t address) {
    if (address == kSmnData) return kSmnSpace + Load(kSmnIndex);
    if (address - kDctRegisters >= kDctRegistersSize) return address;
    const uint64_t dct = Load(kDctSelect) & 1 ? kSecondDct : 0;
    return address == kPhyData ? dct + kPhySpace + (Load(dct + kPhyIndex) & ~kPhyAccessDone) : dct + address;
}

constexpr uint64_t WordOf(uint64_t address) { return address & ~uint64_t{3}; }
constexpr uint32_t ByteShift(uint64_t address) { return 8 * (address & 3); }

}  // namespace

void SetExtendedProcessorInfo(const hw::CpuidResult& info) { gProcessorInfo = info; }

}  // namespace board

namespace hw {

using namespace board;

CpuidResult Cpuid(uint32_t leaf) { return leaf == kExtendedProcessorInfoLeaf ? gProcessorInfo : CpuidResult{}; }

uint64_t ReadMsr(uint32_t index) { return gMsrs[index]; }
void WriteMsr(uint32_t index, uint64_t value) { gMsrs[index] = value; }

uint32_t ReadMmio32(uint64_t address) { return Load(Decode(address)); }

void WriteMmio32(uint64_t address, uint32_t value) {
    const uint64_t key = Decode(address);
    AllRegisters()[key] = value;
    // The PHY completes an access only to a register that it has.
    if (address == kPhyIndex && AllRegisters().contains(Decode(kPhyData))) AllRegisters()[key] |= kPhyAccessDone;
}

uint8_t ReadMmio8(uint64_t address) { return static_cast<uint8_t>(ReadMmio32(WordOf(address)) >> ByteShift(address)); }

void WriteMmio8(uint64_t address, uint8_t value) {
    const uint32_t others = ReadMmio32(WordOf(address)) & ~(0xFFu << ByteShift(address));
    WriteMmio32(WordOf(address), others | uint32_t{value} << ByteShift(address));
}

}  // namespace hw
