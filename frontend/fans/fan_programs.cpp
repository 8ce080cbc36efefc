/*
 * Loads a fan's curve into the controller's registers. ProgramFan finds the controller and picks
 * one of FanProgrammer's four sequences by mode and, for the fixed curves, by control type. The
 * controller is given a start, an end, a slope and at most one bend rather than the five points of
 * a FanCurve, so each sequence uses only some of the points and turns the lines between them into
 * slopes. The sequences share small helpers for the ends, the bend and the final commit, and the
 * order of the writes is part of their job.
 */
#include "frontend/fans/fan_programs.h"

#include "uefi/base/protocols.h"

namespace {

constexpr uint8_t kEnable = FanRegisters::kEnable;
constexpr uint8_t kSteepest = FanRegisters::kSlopeMask;

struct CurvePoint {
    int32_t temperature;
    int32_t duty;
};

CurvePoint PointOf(const FanCurve& curve, size_t i) {
    return {static_cast<int32_t>(curve.temperatures[i]), static_cast<int32_t>(curve.duties[i])};
}

// Keeps the point's temperature but puts full duty there, so a fixed curve ends at full speed
// whatever duty the point holds.
CurvePoint FullSpeedAt(const FanCurve& curve, size_t i) { return {PointOf(curve, i).temperature, kFullDuty}; }

// Duty a degree in 4.3 fixed point, not yet cut to the register's width.
int32_t Slope(CurvePoint from, CurvePoint to) {
    const int32_t rise = to.duty - from.duty;
    const int32_t run = to.temperature - from.temperature;
    // Points at the same or a falling temperature have no usable slope; this also keeps the
    // division below from dividing by zero.
    if (run <= 0) return kSteepest;
    // The whole part goes above the low three bits, and the thousandths divided by 125 give the
    // eighths. A rise of 50 over 20 degrees is 2.5: 2 * 8 is 16, 500 / 125 is 4, and the result is
    // 20.
    return rise / run * 8 | rise * 1000 / run % 1000 / 125;
}

uint8_t SaturatedSlope(CurvePoint from, CurvePoint to) {
    // As an unsigned number a negative slope becomes very large, so a falling line also ends as
    // kSteepest.
    const auto slope = static_cast<uint32_t>(Slope(from, to));
    return slope < kSteepest ? static_cast<uint8_t>(slope) : kSteepest;
}

// The controller is sensitive to the order of these writes.
class FanProgrammer {
public:
    FanProgrammer(const FanControlProtocol& controller, FanId fan) : controller_(controller), registers_(fan) {}

    void SetFanFullSpeed() const {
        Write(registers_.stopTemperature, FanRegisters::kNeverStop);
        Write(registers_.startDuty, kFullDuty);
        Write(registers_.bendSlopeChange, 0);
        ClearFurtherBends();
    }

    void ProgramFanTwoPoint(CurvePoint start, CurvePoint full) const {
        Write(registers_.stopTemperature, FanRegisters::kNeverStop);
        WriteEnds(start, full);
        Write(registers_.slope, Slope(start, full) & kSteepest);
        Write(registers_.hysteresis, 0);
        Write(registers_.bendSlopeChange, 0);
        ClearFurtherBends();
        Commit();
    }

    void ProgramFanThreePoint(CurvePoint start, CurvePoint bend, CurvePoint full) const {
        // Zero clears the enable bit of the earlier bend before the ends and slope change under
        // it; WriteBend sets the bit again with the new bend.
        Write(registers_.bendSlopeChange, 0);
        Write(registers_.stopTemperature, FanRegisters::kNeverStop);
        WriteEnds(start, full);
        Write(registers_.slope, Slope(start, bend) & kSteepest);
        Write(registers_.hysteresis, 0);
        // The bend holds the change of slope, not the second slope itself: from 20 to 36 it is 16,
        // or two more duty steps a degree.
        WriteBend(bend, Slope(bend, full) - Slope(start, bend));
        Commit();
    }

    void ProgramFanManualCurve(CurvePoint lower, CurvePoint middle, CurvePoint upper, bool stops) const {
        uint8_t slope = SaturatedSlope(lower, middle);
        int32_t change = SaturatedSlope(middle, upper) - slope;
        // A curve that flattens is programmed as the straight line between its ends.
        if (change < 0 && upper.temperature > lower.temperature) {
            // For points (40, 60), (50, 90) and (60, 100) the slopes are 24 and 8, a change of
            // -16. The line between the ends rises 40 over 20 degrees, so the slope becomes 16 and
            // the bend adds nothing.
            slope = SaturatedSlope(lower, upper);
            change = 0;
        }
        Write(registers_.bendSlopeChange, 0);
        WriteEnds(lower, upper);
        // Replaces the slope but keeps the register's enable bit as it was.
        Write(registers_.slope, (Read(registers_.slope) & kEnable) | slope);
        WriteBend(middle, change);
        Commit();
        Write(registers_.stopTemperature, stops ? lower.temperature : FanRegisters::kNeverStop);
    }

private:
    uint8_t Read(FanRegister reg) const {
        // Starts at zero so that a read which stores nothing yields 0 rather than an undefined
        // value.
        uint8_t value = 0;
        controller_.Read(reg.bank, reg.index, &value);
        return value;
    }

    void Write(FanRegister reg, int32_t value) const {
        controller_.Write(reg.bank, reg.index, static_cast<uint8_t>(value));
    }

    void WriteEnds(CurvePoint start, CurvePoint full) const {
        Write(registers_.startTemperature, start.temperature);
        Write(registers_.fullTemperature, full.temperature);
        Write(registers_.startDuty, start.duty);
    }

    void WriteBend(CurvePoint bend, int32_t slopeChange) const {
        Write(registers_.bendTemperature, bend.temperature);
        Write(registers_.bendDutyStep, 0);
        Write(registers_.bendSlopeChange, slopeChange | kEnable);
        ClearFurtherBends();
    }

    void ClearFurtherBends() const {
        Write(registers_.secondBend, 0);
        Write(registers_.thirdBend, 0);
    }

    // Comes after the curve registers are written. The latch bit is raised and then dropped in two
    // separate writes, and the other bits of both registers are kept.
    void Commit() const {
        Write(registers_.automatic, Read(registers_.automatic) | kEnable);
        Write(FanRegisters::kLatch, Read(FanRegisters::kLatch) | kEnable);
        Write(FanRegisters::kLatch, Read(FanRegisters::kLatch) & ~kEnable);
    }

    const FanControlProtocol& controller_;
    FanRegisters registers_;
};

}  // namespace

void ProgramFan(const FanProfile& preset, FanMode mode, bool stops) {
    const auto* controller = Locate<FanControlProtocol>();
    if (!controller || mode > FanMode::FullSpeed) return;

    const FanProgrammer programmer{*controller, preset.fan};
    const FanCurve& curve = preset.CurveOf(mode);
    if (mode == FanMode::FullSpeed) {
        programmer.SetFanFullSpeed();
    } else if (mode == FanMode::Manual) {
        // Points 0 and 4 are not loaded: the controller's curve runs from point 1 to point 3.
        programmer.ProgramFanManualCurve(PointOf(curve, 1), PointOf(curve, 2), PointOf(curve, 3), stops);
    } else if (preset.controlType == FanControlType::Pwm) {
        programmer.ProgramFanThreePoint(PointOf(curve, 0), PointOf(curve, 1), FullSpeedAt(curve, 2));
    } else {
        programmer.ProgramFanTwoPoint(PointOf(curve, 0), FullSpeedAt(curve, 1));
    }
}
