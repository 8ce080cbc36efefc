// The fans' profiles: built from the settings, published to other drivers, and written back when one is chosen.
#pragma once

#include "uefi/vendor/fan_control.h"

inline constexpr FanId kFans[kFanCount] = {FanId::Cpu, FanId::Chassis};

uint32_t PercentToDuty(uint32_t percent);
uint32_t DutyToPercent(uint32_t duty);

// The profile that the pages show and edit.
const FanProfile& WorkingFanProfile(FanId fan);

// Rebuilds every profile from the current settings and publishes the working ones.
void BuildVentoProfiles();

// Makes the fan's preset for a control type its working profile.
void ApplyFanProfile(FanId fan, FanControlType type);

// Stores a choice in the current settings and programs the controller. `manual` counts in Manual mode only.
void SetFanControl(FanId fan, FanMode mode, const FanCurve& manual, FanControlType type, bool stops);

// Makes a manual curve's temperatures rise in steps that the controller can follow.
void ClampFanCurve(FanCurve& curve, uint32_t lowestTemperature);
