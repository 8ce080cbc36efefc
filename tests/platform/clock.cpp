/*
 * Simulates the time that the firmware services and the hardware counter report. Time stands still
 * until PassTime moves it, and stalls, pauses and counter reads all go through there, so timers
 * fire during waits as well. The calendar is the elapsed time added to a power-on instant, and
 * setting the date shifts only that instant.
 */
#include "tests/platform/clock.h"

#include <algorithm>

#include "tests/platform/internal.h"
#include "uefi/hardware.h"

using namespace std::chrono;

namespace platform {
namespace {

constexpr Duration kTimerTick = 1ms;
constexpr int kFirstYear = 1998;
constexpr int kLastYear = 2099;

year_month_day DateOf(const EFI_TIME& time) { return {year{time.Year}, month{time.Month}, day{time.Day}}; }

sys_seconds InstantOf(const EFI_TIME& time) {
    return sys_days{DateOf(time)} + hours{time.Hour} + minutes{time.Minute} + seconds{time.Second};
}

bool IsValid(const EFI_TIME* time) {
    return time && DateOf(*time).ok() && time->Year >= kFirstYear && time->Year <= kLastYear && time->Hour < 24 &&
           time->Minute < 60 && time->Second < 60 && Duration{time->Nanosecond} < 1s;
}

struct Clock {
    Duration now{};
    sys_time<Duration> powerOnInstant = InstantOf(kPowerOnTime);
    bool wakeEnabled = false;
    EFI_TIME wakeTime = kPowerOnTime;
    uint64_t monotonicCount = 0;
};

EFI_STATUS GetTime(EFI_TIME* time, void*) {
    if (!time) return EFI_INVALID_PARAMETER;
    const auto instant = floor<seconds>(Lasting<Clock>().powerOnInstant + Now());
    const year_month_day date{floor<days>(instant)};
    const hh_mm_ss timeOfDay{instant - floor<days>(instant)};
    *time = kPowerOnTime;
    time->Year = static_cast<uint16_t>(int{date.year()});
    time->Month = static_cast<uint8_t>(unsigned{date.month()});
    time->Day = static_cast<uint8_t>(unsigned{date.day()});
    time->Hour = static_cast<uint8_t>(timeOfDay.hours().count());
    time->Minute = static_cast<uint8_t>(timeOfDay.minutes().count());
    time->Second = static_cast<uint8_t>(timeOfDay.seconds().count());
    return EFI_SUCCESS;
}

EFI_STATUS SetTime(const EFI_TIME* time) {
    if (!IsValid(time)) return EFI_INVALID_PARAMETER;
    // Set to 12:00:00 after 5 s of running, the power-on instant becomes 11:59:55, and GetTime
    // returns 12:00:00. Timers don't notice, because the elapsed time is unchanged.
    Lasting<Clock>().powerOnInstant = InstantOf(*time) - Now();
    return EFI_SUCCESS;
}

EFI_STATUS GetWakeupTime(bool* enabled, bool* pending, EFI_TIME* time) {
    if (!enabled || !pending || !time) return EFI_INVALID_PARAMETER;
    *enabled = Lasting<Clock>().wakeEnabled;
    *pending = false;
    *time = Lasting<Clock>().wakeTime;
    return EFI_SUCCESS;
}

EFI_STATUS SetWakeupTime(bool enable, const EFI_TIME* time) {
    // Switching the alarm off needs no time, and the last wake time is kept.
    if (enable && !IsValid(time)) return EFI_INVALID_PARAMETER;
    Lasting<Clock>().wakeEnabled = enable;
    if (enable) Lasting<Clock>().wakeTime = *time;
    return EFI_SUCCESS;
}

}  // namespace

Duration Now() { return Lasting<Clock>().now; }

void PassTime(Duration time) {
    // The end is fixed on entry. A timer callback that passes time itself therefore uses up part
    // of this wait and does not lengthen it.
    for (const Duration end = Now() + time; Now() < end;) {
        // The last step is cut to fit: 2.5 ms pass as 1, 1 and 0.5 ms.
        Lasting<Clock>().now += std::min(end - Now(), kTimerTick);
        SignalDueTimers();
        OnTimePassed();
    }
}

void SetUpClock() {
    gRT->GetTime = GetTime;
    gRT->SetTime = SetTime;
    gRT->GetWakeupTime = GetWakeupTime;
    gRT->SetWakeupTime = SetWakeupTime;
    gBS->Stall = [](size_t time) {
        PassTime(microseconds{time});
        return EFI_SUCCESS;
    };
    gBS->GetNextMonotonicCount = [](uint64_t* count) {
        *count = Lasting<Clock>().monotonicCount++;
        return EFI_SUCCESS;
    };
}

}  // namespace platform

uint64_t hw::ReadTimeStamp() {
    constexpr uint64_t kTicksPerNanosecond = 3;
    // Each read costs a microsecond, or 3000 ticks, so a loop that polls the counter until a
    // deadline comes to an end.
    platform::PassTime(1us);
    return static_cast<uint64_t>(platform::Now().count()) * kTicksPerNanosecond;
}

void hw::Pause() { platform::PassTime(100us); }

void hw::Halt() { platform::OnHalt(); }
