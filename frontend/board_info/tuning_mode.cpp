#include "frontend/board_info/tuning_mode.h"

#include "engine/values/changes.h"
#include "frontend/board_info/cached_settings.h"
#include "uefi/vendor/board_information.h"

namespace {

struct ModeSettings {
    uint8_t powerSaving;
    uint8_t performanceBoost;

    bool operator==(const ModeSettings&) const = default;
};

// Indexed by the modes that can be chosen.
constexpr ModeSettings kModeSettings[] = {{1, 0}, {0, 0}, {0, 1}};

std::optional<ModeSettings> gRemembered;

OverclockSettings* FindOverclockSettings() {
    return FindCachedSettings<OverclockSettings>(OverclockSettings::kName, OverclockSettings::kGuid);
}

std::optional<ModeSettings> CurrentModeSettings() {
    const OverclockSettings* overclock = FindOverclockSettings();
    if (!overclock) return std::nullopt;
    return ModeSettings{overclock->powerSaving, overclock->performanceBoost};
}

void ApplyTuningModeToOcSettings(TuningMode mode) {
    OverclockSettings* overclock = FindOverclockSettings();
    if (!overclock || mode >= TuningMode::Customized) return;
    gRemembered = kModeSettings[static_cast<size_t>(mode)];
    overclock->powerSaving = gRemembered->powerSaving;
    overclock->performanceBoost = gRemembered->performanceBoost;
}

}  // namespace

std::optional<TuningMode> GetTuningMode() {
    const SetupVariable* setup = FindCachedSetup();
    if (!setup) return std::nullopt;
    const TuningMode stored{setup->tuningMode};
    return stored < TuningMode::Customized ? stored : TuningMode::Customized;
}

void SetTuningMode(TuningMode mode) {
    SetupVariable* setup = FindCachedSetup();
    if (!setup || TuningMode{setup->tuningMode} == mode) return;
    setup->tuningMode = static_cast<uint8_t>(mode);
    ApplyTuningModeToOcSettings(mode);
    gResetRequired = true;
}

void SyncTuningModeWithOcSettings() {
    SetupVariable* setup = FindCachedSetup();
    const auto current = CurrentModeSettings();
    if (!setup || !current) return;
    if (!gRemembered) gRemembered = current;
    if (current != gRemembered) setup->tuningMode = static_cast<uint8_t>(TuningMode::Customized);
}

void RememberOcSettings() { gRemembered = CurrentModeSettings(); }

void ForgetOcSettings() { gRemembered.reset(); }
