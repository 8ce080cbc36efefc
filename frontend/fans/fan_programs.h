// The register sequences that load a fan's curve into the fan controller.
#pragma once

#include "uefi/vendor/fan_control.h"

// Programs the preset's fan with the preset's curve for a mode. Does nothing when the board has no fan controller.
void ProgramFan(const FanProfile& preset, FanMode mode, bool stops);
