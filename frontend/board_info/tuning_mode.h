// The system tuning mode: a byte of the Setup variable that stands for two of the overclock settings.
#pragma once

#include <cstdint>
#include <optional>

// The modes before Customized can be chosen.
enum class TuningMode : uint8_t { PowerSaving, Normal, Optimal, Customized };

// Nothing while the Setup variable is missing.
std::optional<TuningMode> GetTuningMode();

// A change applies the mode to the overclock settings and asks for a reset.
void SetTuningMode(TuningMode mode);

// Makes the mode Customized when the overclock settings were changed by other means.
void SyncTuningModeWithOcSettings();

// Takes the overclock settings as they are now for those of the mode.
void RememberOcSettings();
void ForgetOcSettings();
