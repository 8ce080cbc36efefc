// What the board reports about itself, as numbers and as the texts that the pages show.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "uefi/types.h"

// Colour escapes that the text renderer reads.
inline constexpr char16_t kLabelColour[] = u"\x1B[;37;m";
inline constexpr char16_t kValueColour[] = u"\x1B[;45;m";
inline constexpr char16_t kWarningColour[] = u"\x1B[;42;m";

// Stands for whatever the board does not report, in the current language: a zero would read as a measurement.
std::u16string NoReading();

inline constexpr size_t kMemoryModuleCount = 2;

enum class BoardValue : uint32_t {
    CpuClock = 0,        // MHz
    BaseClock = 1,       // Tenths of a MHz
    CpuRatio = 2,        // Thousandths
    CoreVoltage = 3,     // All voltages in millivolts
    CpuTemperature = 4,  // Degrees Celsius
    BoardTemperature = 5,
    MemoryClock = 7,
    MemoryVoltage = 8,
    MemorySize = 10,  // MB
    Rail12V = 11,
    Rail5V = 12,
    Rail3V3 = 13,
    CpuFan = 14,  // Revolutions a minute
    ChassisFan = 15,
    FirstOtherFan = 16,
    LastOtherFan = 19,
};

// Read afresh at every call; nothing when the board has no protocol for it.
std::optional<uint64_t> GetBoardValue(BoardValue which);

// The output of a voltage regulator in millivolts; nothing when the board does not report it.
std::optional<uint64_t> ReadRegulator(const EFI_GUID& regulator);

enum class InfoItem : uint32_t {
    BoardAndVersion = 0,
    CpuName = 1,
    CpuClock = 2,
    BaseClock = 3,
    CpuRatio = 4,
    CoreVoltage = 5,
    CpuTemperature = 6,
    BoardTemperature = 7,
    MemorySizeAndClock = 8,
    MemoryClock = 9,
    MemoryVoltage = 10,
    SecondMemoryVoltage = 11,
    MemorySize = 12,
    Rail3V3 = 13,
    Rail5V = 14,
    Rail12V = 15,
    CpuFan = 16,
    ChassisFan = 17,
    LastOtherFan = 21,
};

struct InfoText {
    std::u16string text;    // A value outside its limits starts with the warning colour.
    uint64_t fanSpeed = 0;  // Of the fan items.
};

// Nothing for an unknown item, and while the Setup or Vento variable is missing.
std::optional<InfoText> GetInfoItemText(InfoItem item);

// The slot's name and what is in it.
std::u16string GetDimmTexts(size_t slot);

// Once a session, before the pages are built.
void InitBoardInfo();

bool IsPageAnimationSettingOn();
