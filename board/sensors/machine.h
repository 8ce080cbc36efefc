// The simulated processor and memory, as the saved settings configure them at start-up.
#pragma once

#include <cstdint>

#include "board/form_ids.h"

namespace board {

struct MemoryProfile {
    uint16_t clockMhz;
    uint8_t casLatency;
    uint8_t rasToCas;
    uint8_t rasPrecharge;
    uint8_t rasActive;
    uint16_t millivolts;
};

// Indexed by the Memory Profile setting: the modules' two overclocking profiles, then their standard timings.
inline constexpr MemoryProfile kMemoryProfiles[] = {
    {3200, 16, 18, 18, 38, 1350},
    {2933, 16, 17, 17, 36, 1350},
    {2400, 17, 17, 17, 39, 1200},
};
inline constexpr uint8_t kStandardMemoryProfile = 2;

inline constexpr char kCpuName[] = "Vexa V4-3500 Quad-Core Processor";
inline constexpr const char16_t* kMemorySlots[] = {u"DIMM_A1", u"DIMM_B1"};
inline constexpr char16_t kModuleMaker[] = u"Northwind";
inline constexpr char16_t kModulePart[] = u"NW4-3200C16-8G";
inline constexpr uint32_t kModuleSizeMb = 8192;
inline constexpr uint32_t kBaseClockMhz = 100;

// The saved overclocking settings, read once for all the values that one reading derives from them.
inline Bytes SavedOverclock() { return form::Overclock::kVariable.Read().value_or(Bytes{}); }

// A setting whose value 0 means "Auto".
template <typename T>
T SettingOr(ByteView saved, const Setting<T>& setting, uint32_t automatic) {
    const T value = setting.StoredIn(saved);
    return value ? value : static_cast<T>(automatic);
}

inline MemoryProfile ActiveMemoryTimings(ByteView saved) {
    using namespace form::Overclock;
    const uint8_t choice = kMemoryProfile.StoredIn(saved);
    const MemoryProfile& profile = kMemoryProfiles[choice < kStandardMemoryProfile ? choice : kStandardMemoryProfile];
    return {SettingOr(saved, kMemoryClock, profile.clockMhz), SettingOr(saved, kCasLatency, profile.casLatency),
            SettingOr(saved, kRasToCas, profile.rasToCas),    SettingOr(saved, kRasPrecharge, profile.rasPrecharge),
            SettingOr(saved, kRasActive, profile.rasActive),  SettingOr(saved, kDramVoltage, profile.millivolts)};
}

uint32_t CpuRatio(ByteView saved);
uint32_t CoreMillivolts(ByteView saved);

// Such as "DDR4-3200 16-18-18-38 1.35V".
std::u16string DescribeMemoryProfile(const MemoryProfile& profile);

}  // namespace board
