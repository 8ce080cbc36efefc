// Virtual time. It passes only while code waits or polls: in Stall, WaitForEvent, CheckEvent, a key read that finds
// nothing, hw::ReadTimeStamp and hw::Pause.
#pragma once

#include <chrono>

#include "uefi/types.h"

namespace platform {

using Duration = std::chrono::nanoseconds;

/// Where the real-time clock stands at power-on: a Friday.
constexpr EFI_TIME kPowerOnTime{2024, 3, 15, 10, 30, 0, 0, 0, EFI_UNSPECIFIED_TIMEZONE, 0, 0};

/// Since power-on.
Duration Now();
/// Runs the timers that fall due.
void PassTime(Duration time);

/// Compare two readings to find a leak.
size_t EventsInUse();

}  // namespace platform
