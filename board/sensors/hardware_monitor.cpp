#include "board/sensors/machine.h"
#include "board/sensors/sensors.h"
#include "uefi/vendor/board_information.h"

namespace board {
namespace {

// The model has no clock: it takes a step each time that the processor's temperature is read, so every run is alike.
uint32_t gStep = 0;
uint32_t gCoreMillivolts = 0;
int32_t gCpuTenths = 440;

// Rises from 0 to `height` and falls again over `period` steps.
int32_t Wave(uint32_t period, uint32_t height) {
    const uint32_t position = gStep % period;
    return static_cast<int32_t>(2 * height * (position < period / 2 ? position : period - position) / period);
}

uint32_t FanSpeed(FanId fan) { return FanSpeedAt(fan, static_cast<uint32_t>(gCpuTenths) / 10); }

void StepThermalModel() {
    ++gStep;
    const int32_t heat = static_cast<int32_t>(gCoreMillivolts) * 3 / 8 + Wave(22, 70) + Wave(7, 30);
    const int32_t cooling = static_cast<int32_t>(FanSpeed(FanId::Cpu)) / 14;
    gCpuTenths += (heat - cooling - gCpuTenths) / 3;
}

uint32_t ReadTemperature(SensorCode sensor) {
    if (sensor == SensorCode::BoardTemperature) return 230 + static_cast<uint32_t>(gCpuTenths) / 5;
    if (sensor != SensorCode::CpuTemperature) return 0;
    StepThermalModel();
    return static_cast<uint32_t>(gCpuTenths);
}

uint32_t ReadVoltage(SensorCode sensor) {
    const uint32_t ripple = 4 * (gStep % 3);
    switch (sensor) {
        case SensorCode::CoreVoltage: return gCoreMillivolts + ripple;
        case SensorCode::Rail3V3: return 3312 + ripple;
        case SensorCode::Rail5V: return 5040 - 2 * ripple;
        case SensorCode::Rail12V: return 12096 - 6 * ripple;
        default: return 0;
    }
}

uint32_t ReadFanSpeed(SensorCode sensor) {
    if (sensor == SensorCode::CpuFan) return FanSpeed(FanId::Cpu);
    return sensor == SensorCode::ChassisFan ? FanSpeed(FanId::Chassis) : 0;
}

HardwareMonitorProtocol gMonitor{ReadTemperature, ReadVoltage, ReadFanSpeed};

}  // namespace

void InstallHardwareMonitor() {
    gCoreMillivolts = CoreMillivolts(SavedOverclock());
    InstallOnNewHandle(gMonitor);
}

}  // namespace board
