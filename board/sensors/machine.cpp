#include "board/sensors/machine.h"

#include "uefi/base/format.h"

namespace board {

uint32_t CpuRatio() {
    using namespace form::Overclock;
    return SettingOr(kCoreRatio, kPowerSaving.Stored() ? 31 : kPerformanceBoost.Stored() ? 39 : 35);
}

uint32_t CoreMillivolts() {
    using namespace form::Overclock;
    const uint32_t requested = 390 + 24 * CpuRatio();
    const uint32_t offset = kCoreVoltageMode.Stored() ? kCoreOffset.Stored() : 0;
    return kOffsetSign.Stored() ? requested - offset : requested + offset;
}

std::u16string DescribeMemoryProfile(const MemoryProfile& profile) {
    return Format(u"DDR4-%d %d-%d-%d-%d %d.%02dV", profile.clockMhz, profile.casLatency, profile.rasToCas,
                  profile.rasPrecharge, profile.rasActive, profile.millivolts / 1000, profile.millivolts % 1000 / 10);
}

}  // namespace board
