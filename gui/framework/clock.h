// The time base of the graphical front end: the processor's time-stamp counter.
#pragma once

#include <cstdint>

inline constexpr uint64_t kMillisecondsPerSecond = 1000;
inline constexpr uint64_t kNanosecondsPerSecond = 1'000'000'000;

// Ticks per second, measured on the first call.
uint64_t GetTscFrequency();

uint64_t TicksToTime(uint64_t ticks, uint64_t unitsPerSecond);
inline uint64_t GetMilliseconds(uint64_t ticks) { return TicksToTime(ticks, kMillisecondsPerSecond); }

// The counter now.
uint64_t GetMilliseconds();
uint64_t GetNanoseconds();
