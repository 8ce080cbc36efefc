// The Gregorian calendar.
#pragma once

#include "uefi/types.h"

constexpr bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

/// A month outside 1 to 12 counts as a long one.
constexpr int DaysInMonth(int year, int month) {
    if (month == 2) return IsLeapYear(year) ? 29 : 28;
    return month == 4 || month == 6 || month == 9 || month == 11 ? 30 : 31;
}

/// 0 is Sunday. This is Zeller's congruence, whose year starts in March.
constexpr int DayOfWeek(const EFI_TIME& date) {
    const bool beforeMarch = date.Month < 3;
    const int month = beforeMarch ? date.Month + 10 : date.Month - 2;
    const int fullYear = date.Year + 400 - beforeMarch;  // The weekdays repeat after 400 years.
    const int century = fullYear / 100;
    const int year = fullYear % 100;
    return (date.Day + (13 * month - 1) / 5 + year + year / 4 + century / 4 + 5 * century) % 7;
}
