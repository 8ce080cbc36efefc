#include "board/sensors/machine.h"

#include "uefi/base/format.h"

namespace board {

uint32_t CpuRatio(ByteView saved) {
    using namespace form::Overclock;
    return SettingOr(saved, kCoreRatio,
                     kPowerSaving.StoredIn(saved)        ? 31
                     : kPerformanceBoost.StoredIn(saved) ? 39
                                                         : 35);
}

uint32_t CoreMillivolts(ByteView saved) {
    using namespace form::Overclock;
    const uint32_t requested = 390 + 24 * CpuRatio(saved);
    const uint32_t offset = kCoreVoltageMode.StoredIn(saved) ? kCoreOffset.StoredIn(saved) : 0;
    return kOffsetSign.StoredIn(saved) ? requested - offset : requested + offset;
}

std::u16string DescribeMemoryProfile(const MemoryProfile& profile) {
    return Format(u"DDR4-%d %d-%d-%d-%d %d.%02dV", profile.clockMhz, profile.casLatency, profile.rasToCas,
                  profile.rasPrecharge, profile.rasActive, profile.millivolts / 1000, profile.millivolts % 1000 / 10);
}

}  // namespace board
