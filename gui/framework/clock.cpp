#include "gui/framework/clock.h"

#include <algorithm>
#include <bit>

#include "uefi/hardware.h"
#include "uefi/system_table.h"

namespace {

// The shortest of a few stalls of this length, in ticks.
uint64_t ShortestStall(uint64_t microseconds) {
    // An interrupt, or an emulator that is still translating, only ever makes a stall longer. The shortest one is true.
    constexpr int kSamples = 4;
    uint64_t ticks = UINT64_MAX;
    for (int i = 0; i < kSamples; ++i) {
        const uint64_t start = hw::ReadTimeStamp();
        gBS->Stall(microseconds);
        ticks = std::min(ticks, hw::ReadTimeStamp() - start);
    }
    return ticks;
}

uint64_t MeasureTscFrequency() {
    // The first call comes while setup opens, so the stalls are short. What a call of the service costs besides the
    // waiting is the same in both lengths, and drops out of their difference.
    constexpr uint64_t kShortStall = 20;
    constexpr uint64_t kLongStall = 270;
    constexpr uint64_t kMicrosecondsPerSecond = 1'000'000;
    const uint64_t shortTicks = ShortestStall(kShortStall);
    const uint64_t longTicks = ShortestStall(kLongStall);
    const uint64_t difference = longTicks > shortTicks ? longTicks - shortTicks : 1;
    return difference * kMicrosecondsPerSecond / (kLongStall - kShortStall);
}

}  // namespace

uint64_t GetTscFrequency() {
    static const uint64_t frequency = MeasureTscFrequency();
    return frequency;
}

uint64_t TicksToTime(uint64_t ticks, uint64_t unitsPerSecond) {
    // A remainder of this many bits can be multiplied by a thousand million without overflow.
    constexpr int kSafeBits = 34;
    const uint64_t frequency = GetTscFrequency();
    const uint64_t remainder = ticks % frequency;
    const int shift = std::max(0, static_cast<int>(std::bit_width(remainder)) - kSafeBits);
    return ticks / frequency * unitsPerSecond + (remainder >> shift) * unitsPerSecond / (frequency >> shift);
}

uint64_t GetMilliseconds() {
    GetTscFrequency();  // The first call takes a while, which must not lie between the reading and its use.
    return GetMilliseconds(hw::ReadTimeStamp());
}

uint64_t GetNanoseconds() { return TicksToTime(hw::ReadTimeStamp(), kNanosecondsPerSecond); }
