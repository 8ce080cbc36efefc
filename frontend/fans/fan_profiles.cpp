/*
 * Turns the stored fan settings into curves and stores a new choice back. Two tables are shared by
 * the functions: gFanPresets holds a profile for each fan and way of driving it, and gFanProfiles
 * holds a copy of the one in use for each fan, which is what other drivers see. BuildVentoProfiles
 * fills both and publishes the second; before that they hold only the starting values of
 * InitialPreset. ApplyFanProfile switches the copy to another preset, while SetFanControl updates
 * the cached settings, the copy and the controller together.
 */
#include "frontend/fans/fan_profiles.h"

#include <algorithm>

#include "frontend/board_info/cached_settings.h"
#include "frontend/fans/fan_programs.h"
#include "uefi/base/protocols.h"
#include "uefi/base/variable.h"
#include "uefi/hardware.h"

namespace {

// Each fan has a preset for each way of driving it.
enum Preset : size_t { kPwm, kDc, kPresetCount };

// Indexed by Preset, PWM first. These hold until a calibration for the same way of driving is
// found.
constexpr uint32_t kDefaultMinimumDuty[kPresetCount] = {51, 153};
constexpr uint32_t kHighestManualTemperature = 75;
constexpr uint32_t kManualTemperatureStep = 5;

// The pin that switches the chassis fan's header between PWM and voltage control.
constexpr uint64_t kFanPinLevel = 0xFEC30000;
constexpr uint64_t kFanPinDirection = 0xFEC30008;
constexpr uint32_t kChassisDcPin = 1 << 3;

constexpr FanProfile InitialPreset(FanId fan, Preset preset) {
    FanProfile profile{};
    profile.fan = fan;
    profile.controlType = preset == kDc ? FanControlType::Dc : FanControlType::Pwm;
    // Only the chassis fan under voltage control may stand still; elsewhere a request to stop is
    // dropped.
    profile.canStop = fan == FanId::Chassis && preset == kDc;
    profile.fullSpeed = {{0, 100, 100, 100, 100}, {kFullDuty, kFullDuty, kFullDuty, kFullDuty, kFullDuty}};
    profile.minimumDuty = kDefaultMinimumDuty[preset];
    return profile;
}

FanProfile gFanPresets[kFanCount][kPresetCount] = {
    {InitialPreset(FanId::Cpu, kPwm), InitialPreset(FanId::Cpu, kDc)},
    {InitialPreset(FanId::Chassis, kPwm), InitialPreset(FanId::Chassis, kDc)},
};
FanDataProtocol gFanProfiles{{InitialPreset(FanId::Cpu, kPwm), InitialPreset(FanId::Chassis, kPwm)}};

bool IsControlled(FanId fan) { return fan == FanId::Cpu || fan == FanId::Chassis; }

// An explicit Dc is taken first, and any other value above Automatic means PWM, so this relies on
// the numeric order of FanControlSetting. What remains follows the board's detection, where a
// missing variable or any value but 1 gives PWM.
Preset ChosenPreset(FanId fan, const FanSettings& settings) {
    if (settings.control == FanControlSetting::Dc) return kDc;
    if (settings.control > FanControlSetting::Automatic) return kPwm;
    const auto features =
        ReadFirmwareOnlyVariableAs<HardwareMonitorFeatures>({HardwareMonitorFeatures::kName, kSetupVariableGuid});
    return features && features->fans[FanIndex(fan)].detectedDc == 1 ? kDc : kPwm;
}

uint32_t MinimumDuty(FanId fan, Preset preset) {
    // The board measures these; a copy that an operating system could have written would let a fan stall.
    const auto data = ReadFirmwareOnlyVariableAs<FanCalibrateData>({FanCalibrateData::kName, FanCalibrateData::kGuid});
    const auto flags = ReadFirmwareOnlyVariableAs<FanCalibrateFlag>({FanCalibrateFlag::kName, kSetupVariableGuid});
    const FanCalibration wanted = preset == kDc ? FanCalibration::ForDc : FanCalibration::ForPwm;
    // A measurement counts only for the way of driving it was made with: one made for PWM leaves
    // the DC preset at its default.
    const bool calibrated = data && flags && flags->fans[FanIndex(fan)] == wanted;
    return calibrated ? PercentToDuty(data->minimumPercent[FanIndex(fan)]) : kDefaultMinimumDuty[preset];
}

void BuildFixedCurves(FanProfile& profile, Preset preset, const VentoConfigVariable& config) {
    const auto& base = config.standard[FanIndex(profile.fan)][preset];
    for (size_t i = 0; i < kFanCurvePoints; ++i) {
        const uint32_t temperature = base.temperatures[i];
        profile.standard.temperatures[i] = temperature;
        // Turbo and Silent share Standard's duties and differ in when they reach them. With a base
        // of 50, an advance of 5 and a delay of 10, the same duty comes at 45 in Turbo and at 60
        // in Silent.
        profile.turbo.temperatures[i] = temperature - config.turboAdvance[preset][i];
        profile.silent.temperatures[i] = temperature + config.silentDelay[preset][i];
        // Points beyond the stored duties run at full duty.
        const uint32_t duty = i < std::size(base.duties) ? base.duties[i] : kFullDuty;
        profile.standard.duties[i] = profile.turbo.duties[i] = profile.silent.duties[i] = duty;
    }
}

// Only the three inner points come from the settings; the outer two are fixed by the profile's
// lowest temperature and minimum duty and by the top of the range. The upper point is shared by
// both presets, so changing it for PWM changes it for DC too.
void BuildManualCurve(FanProfile& profile, Preset preset, const FanSettings& settings) {
    profile.manual = {
        {profile.lowestTemperature, settings.lowerTemperature[preset], settings.middleTemperature[preset],
         settings.upperTemperature, kHighestManualTemperature},
        {profile.minimumDuty, PercentToDuty(settings.lowerPercent[preset]),
         PercentToDuty(settings.middlePercent[preset]), PercentToDuty(settings.upperPercent), kFullDuty},
    };
    ClampFanCurve(profile.manual, profile.lowestTemperature);
}

void BuildProfiles(FanId fan, VentoVariable& vento, const VentoConfigVariable* config) {
    const FanSettings& settings = vento.Of(fan);
    auto& presets = gFanPresets[FanIndex(fan)];
    const Preset chosen = ChosenPreset(fan, settings);
    // Has to precede the loop, because BuildManualCurve starts the curve at this duty. The preset
    // that is not chosen keeps the minimum it had.
    presets[chosen].minimumDuty = MinimumDuty(fan, chosen);

    for (const Preset preset : {kPwm, kDc}) {
        FanProfile& profile = presets[preset];
        profile.mode = settings.control == FanControlSetting::Off ? FanMode::FullSpeed : FanMode{settings.mode};
        if (fan == FanId::Cpu) profile.controlType = FanControlType::NoChoice;
        profile.stops = profile.canStop ? vento.chassisStops : 0;
        if (config) BuildFixedCurves(profile, preset, *config);
        BuildManualCurve(profile, preset, settings);
    }
    // This is a copy, so a later change to a preset does not show in the working profile unless it
    // is made in both.
    gFanProfiles.profiles[FanIndex(fan)] = presets[chosen];
}

void SelectChassisDrive(FanControlType type) {
    const uint32_t level = hw::ReadMmio32(kFanPinLevel);
    if (type == FanControlType::Pwm) {
        hw::WriteMmio32(kFanPinLevel, level & ~kChassisDcPin);
    } else {
        hw::WriteMmio32(kFanPinLevel, level | kChassisDcPin);
        hw::WriteMmio32(kFanPinDirection, hw::ReadMmio32(kFanPinDirection) & ~kChassisDcPin);
    }
}

// Stores points 1 to 3 only, since BuildManualCurve makes points 0 and 4 anew. A lower duty under
// the minimum is raised to it, but an upper duty under the minimum is stored as 100 percent.
void StoreManualCurve(FanSettings& settings, Preset preset, const FanCurve& curve, uint32_t minimumDuty) {
    const auto byte = [](uint32_t value) { return static_cast<uint8_t>(value); };
    const auto& [temperatures, duties] = curve;
    settings.lowerTemperature[preset] = byte(temperatures[1]);
    settings.middleTemperature[preset] = byte(temperatures[2]);
    settings.upperTemperature = byte(std::min(temperatures[3], kHighestManualTemperature));
    settings.lowerPercent[preset] = byte(DutyToPercent(std::max(duties[1], minimumDuty)));
    settings.middlePercent[preset] = byte(DutyToPercent(duties[2]));
    settings.upperPercent = byte(duties[3] < minimumDuty ? 100 : std::min(DutyToPercent(duties[3]), 100u));
}

void StoreMode(FanSettings& settings, Preset preset, FanMode mode) {
    // Full speed is stored as Off and leaves settings.mode alone, so the mode chosen before it
    // survives. BuildProfiles turns Off back into FullSpeed.
    if (mode == FanMode::FullSpeed) {
        settings.control = FanControlSetting::Off;
        return;
    }
    settings.control = preset == kDc ? FanControlSetting::Dc : FanControlSetting::Pwm;
    if (mode <= FanMode::Manual) settings.mode = static_cast<uint8_t>(mode);
}

}  // namespace

// Adding half the divisor before dividing rounds to the nearest value instead of down.
uint32_t PercentToDuty(uint32_t percent) { return (percent * kFullDuty + 50) / 100; }

uint32_t DutyToPercent(uint32_t duty) { return (duty * 100 + kFullDuty / 2) / kFullDuty; }

const FanProfile& WorkingFanProfile(FanId fan) { return gFanProfiles.profiles[FanIndex(fan)]; }

void BuildVentoProfiles() {
    if (auto* vento = FindCachedSettings<VentoVariable>()) {
        for (const FanId fan : kFans) BuildProfiles(fan, *vento, FindCachedSettings<VentoConfigVariable>());
    }
    // Each installation tells the drivers that listen for it to read the profiles again.
    InstallOnNewHandle(gFanProfiles);
}

// Changes the chassis pin and the working profile only; storing the choice and loading the curve
// are left to SetFanControl.
void ApplyFanProfile(FanId fan, FanControlType type) {
    if (!IsControlled(fan)) return;
    if (fan == FanId::Chassis) SelectChassisDrive(type);
    gFanProfiles.profiles[FanIndex(fan)] = gFanPresets[FanIndex(fan)][type == FanControlType::Dc ? kDc : kPwm];
}

void SetFanControl(FanId fan, FanMode mode, const FanCurve& manual, FanControlType type, bool stops) {
    auto* vento = FindCachedSettings<VentoVariable>();
    if (!vento || !IsControlled(fan)) return;

    const bool forcedPwm = fan == FanId::Cpu && type == FanControlType::NoChoice;
    const Preset preset = type == FanControlType::Pwm || forcedPwm ? kPwm : kDc;
    FanProfile& presetProfile = gFanPresets[FanIndex(fan)][preset];
    FanProfile& working = gFanProfiles.profiles[FanIndex(fan)];
    // BuildProfiles marks both CPU presets NoChoice, which ProgramFan would treat like DC and
    // program with two points. Marking the preset Pwm selects the three-point sequence.
    if (forcedPwm) presetProfile.controlType = FanControlType::Pwm;

    StoreMode(vento->Of(fan), preset, mode);
    working.mode = mode;
    if (mode == FanMode::Manual) {
        if (presetProfile.canStop) vento->chassisStops = working.stops = stops;
        // Both copies take the curve: the preset is what ProgramFan loads below, and the working
        // profile is what WorkingFanProfile returns.
        presetProfile.manual = working.manual = manual;
        StoreManualCurve(vento->Of(fan), preset, manual, working.minimumDuty);
    }
    ProgramFan(presetProfile, mode, presetProfile.canStop && stops);
}

// The first pass gives each point a floor, and the second works down from the hottest point,
// because each limit depends on the neighbour already limited. With a lowest temperature of 20,
// the floors are 20, 20, 25, 30 and 35. A curve of 20, 70, 60, 50, 75 passes them unchanged, then
// point 2 drops to 45 and point 1 to 40, giving 20, 40, 45, 50, 75.
void ClampFanCurve(FanCurve& curve, uint32_t lowestTemperature) {
    uint32_t* t = curve.temperatures;
    t[0] = lowestTemperature;
    for (uint32_t i = 1; i < kFanCurvePoints; ++i) {
        t[i] = std::max(t[i], lowestTemperature + kManualTemperatureStep * (i - 1));
    }
    t[4] = std::min(t[4], kHighestManualTemperature);
    t[3] = std::min(t[3], t[4]);
    t[2] = std::min(t[2], t[3] - kManualTemperatureStep);
    t[1] = std::min(t[1], t[2] - kManualTemperatureStep);
}
