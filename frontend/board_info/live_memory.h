// The timings and voltages that the memory really runs with. A question is known by the token of its prompt.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

// A kind is also the number of a row's last column: a timing has one for each channel, a voltage only its own.
inline constexpr uint8_t kLiveTimingKind = 1;
inline constexpr uint8_t kLiveVoltageKind = 255;

// The kind of the question's live value, if it has one. Also looks which channels hold modules.
std::optional<uint8_t> IsLiveMemoryValue(uint16_t promptToken);

// Empty for a channel without modules.
std::u16string FormatLiveMemoryValue(uint16_t promptToken, uint8_t column);
