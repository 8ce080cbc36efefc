#include "gui/framework/clock.h"

#include <algorithm>
#include <bit>

#include "uefi/hardware.h"
#include "uefi/system_table.h"

namespace {

uint64_t MeasureTscFrequency() {
    // An interrupt, or an emulator that is still translating, only ever makes a stall longer. The shortest one is true.
    // The first call comes while setup opens, so the stalls are short: the firmware counts them out on a timer of a
    // few megahertz, which keeps even a quarter of a millisecond exact to a thousandth.
    constexpr int kSamples = 8;
    constexpr uint64_t kStallMicroseconds = 250;
    constexpr uint64_t kMicrosecondsPerSecond = 1'000'000;
    uint64_t ticksPerStall = UINT64_MAX;
    for (int i = 0; i < kSamples; ++i) {
        const uint64_t start = hw::ReadTimeStamp();
        gBS->Stall(kStallMicroseconds);
        ticksPerStall = std::min(ticksPerStall, hw::ReadTimeStamp() - start);
    }
    return std::max<uint64_t>(ticksPerStall, 1) * (kMicrosecondsPerSecond / kStallMicroseconds);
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
