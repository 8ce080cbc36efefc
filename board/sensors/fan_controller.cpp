#include <algorithm>

#include "board/form_ids.h"
#include "board/sensors/sensors.h"
#include "uefi/base/event.h"
#include "uefi/vendor/setup_variable.h"

namespace board {
namespace {

static_assert(form::Vento::kVariable.size == sizeof(VentoVariable));
static_assert(form::Vento::kChassisLowerDutyDc.offset == offsetof(VentoVariable, chassis.lowerPercent[1]));
static_assert(form::VentoConfig::kVariable.size == sizeof(VentoConfigVariable));

struct SimulatedFan {
    uint32_t slowestSpeed;
    uint32_t fastestSpeed;
    uint8_t stallPercent[2];  // By control type.
};
constexpr SimulatedFan kFans[kFanCount] = {{300, 2400, {12, 40}}, {200, 1500, {16, 45}}};
constexpr uint32_t kPowerOnDuty = 102;
constexpr size_t kBankCount = 3;

uint8_t gRegisters[kBankCount][256];
Event gCalibrationRequest;

uint8_t Value(FanRegister reg) { return gRegisters[reg.bank][reg.index]; }

FanControlProtocol gController{
    {},
    [](uint8_t bank, uint8_t index, uint8_t* value) -> EFI_STATUS {
        if (bank >= kBankCount) return EFI_INVALID_PARAMETER;
        *value = gRegisters[bank][index];
        return EFI_SUCCESS;
    },
    [](uint8_t bank, uint8_t index, uint8_t value) -> EFI_STATUS {
        if (bank >= kBankCount) return EFI_INVALID_PARAMETER;
        gRegisters[bank][index] = value;
        return EFI_SUCCESS;
    },
};

uint32_t ProgrammedDuty(const FanRegisters& fan, uint32_t degrees) {
    const uint8_t stop = Value(fan.stopTemperature);
    if (stop != FanRegisters::kNeverStop && degrees < stop) return 0;
    if (degrees >= Value(fan.fullTemperature)) return kFullDuty;

    const auto above = [](uint32_t value, uint32_t limit) { return value > limit ? value - limit : 0; };
    const uint8_t change = Value(fan.bendSlopeChange);
    const uint32_t bend = change & FanRegisters::kEnable ? Value(fan.bendTemperature) : degrees;
    const uint32_t firstSlope = Value(fan.slope) & FanRegisters::kSlopeMask;
    const uint32_t secondSlope = (firstSlope + change) & FanRegisters::kSlopeMask;
    const uint32_t eighths =
        firstSlope * above(std::min(degrees, bend), Value(fan.startTemperature)) + secondSlope * above(degrees, bend);
    return std::min(kFullDuty, Value(fan.startDuty) + eighths / 8);
}

// A real board loads the saved curves into the controller before setup runs. Here they are taken from the profiles
// that setup publishes, until it programs the fan itself.
uint32_t SavedDuty(FanId fan, uint32_t degrees) {
    const auto* published = Locate<FanDataProtocol>();
    if (!published) return kPowerOnDuty;
    const FanProfile& profile = published->profiles[FanIndex(fan)];
    const auto& [temperatures, duties] = profile.CurveOf(profile.mode);
    const size_t first = profile.mode == FanMode::Manual ? 1 : 0;
    if (degrees < temperatures[first]) return first && profile.stops ? 0 : duties[first];
    for (size_t i = first + 1; i < kFanCurvePoints; ++i) {
        if (degrees >= temperatures[i]) continue;
        const uint32_t behind = degrees - temperatures[i - 1], ahead = temperatures[i] - degrees;
        return (duties[i - 1] * ahead + duties[i] * behind) / (ahead + behind);
    }
    return kFullDuty;
}

// Finds the lowest duty at which each fan still turns, for the way in which it is driven now.
void Calibrate(EFI_EVENT, void*) {
    const uint8_t controls[] = {form::Vento::kCpuControl.Edited(), form::Vento::kChassisControl.Edited()};
    FanCalibrateData data{};
    FanCalibrateFlag flags{};
    for (size_t fan = 0; fan < kFanCount; ++fan) {
        const bool dc = FanControlSetting{controls[fan]} == FanControlSetting::Dc;
        data.minimumPercent[fan] = kFans[fan].stallPercent[dc];
        flags.fans[fan] = dc ? FanCalibration::ForDc : FanCalibration::ForPwm;
    }
    // Setup then takes each fan's standard minimum, as for a fan that was never calibrated.
    WriteFirmwareOnlyVariableAs({FanCalibrateData::kName, FanCalibrateData::kGuid}, data, kFirmwareVariable);
    WriteFirmwareOnlyVariableAs({FanCalibrateFlag::kName, kSetupVariableGuid}, flags, kFirmwareVariable);
}

}  // namespace

uint32_t FanSpeedAt(FanId fan, uint32_t degrees) {
    const FanRegisters registers{fan};
    const bool programmed = Value(registers.stopTemperature) != 0;
    const uint32_t duty = programmed ? ProgrammedDuty(registers, degrees) : SavedDuty(fan, degrees);
    const SimulatedFan& model = kFans[FanIndex(fan)];
    return duty == 0 ? 0 : model.slowestSpeed + (model.fastestSpeed - model.slowestSpeed) * duty / kFullDuty;
}

void InstallFanController() {
    InstallOnNewHandle(gController);
    gCalibrationRequest = Event::OnInstall(kFanSettingsChangedGuid, Calibrate);
}

}  // namespace board
