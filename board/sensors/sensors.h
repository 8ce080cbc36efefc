// The board's simulated sensors and fans, and the protocols that describe the machine.
#pragma once

#include "uefi/vendor/fan_control.h"

namespace board {

// All three below. The settings must exist.
void InstallSensors();

void InstallInformation();
void InstallHardwareMonitor();
void InstallFanController();

// The speed at which the controller runs the fan at a processor temperature.
uint32_t FanSpeedAt(FanId fan, uint32_t degrees);

}  // namespace board
