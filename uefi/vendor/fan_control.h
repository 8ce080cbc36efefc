// Fan profiles, the settings that they are made from, and the board's fan controller.
#pragma once

#include <cstddef>

#include "uefi/types.h"

enum class FanId : uint32_t { Cpu = 14, Chassis = 15 };
enum class FanMode : uint32_t { Standard, Silent, Turbo, Manual, FullSpeed };
enum class FanControlType : uint32_t { Pwm, Dc, NoChoice };

constexpr size_t kFanCount = 2;
constexpr size_t kFanCurvePoints = 5;
constexpr uint32_t kFullDuty = 255;

constexpr size_t FanIndex(FanId fan) { return static_cast<size_t>(fan) - static_cast<size_t>(FanId::Cpu); }

// Degrees Celsius and duties from 0 to 255. The charts keep copies that hold x and y pixels instead.
struct FanCurve {
    uint32_t temperatures[kFanCurvePoints];
    uint32_t duties[kFanCurvePoints];

    bool operator==(const FanCurve&) const = default;
};

struct FanProfile {
    FanId fan;
    FanMode mode;
    FanControlType controlType;
    uint8_t canStop;  // The fan may stand still below its curve's first temperature,
    uint8_t stops;    // and is set to.
    uint8_t reserved[2];
    FanCurve standard;
    FanCurve turbo;
    FanCurve silent;
    FanCurve fullSpeed;
    FanCurve manual;
    uint32_t lowestTemperature;
    uint32_t minimumDuty;

    constexpr const FanCurve& CurveOf(FanMode wanted) const {
        switch (wanted) {
            case FanMode::Standard: return standard;
            case FanMode::Silent: return silent;
            case FanMode::Turbo: return turbo;
            case FanMode::Manual: return manual;
            default: return fullSpeed;
        }
    }
};
static_assert(sizeof(FanProfile) == 224 && offsetof(FanProfile, standard) == 16);

// The working profiles, which the setup driver publishes.
struct FanDataProtocol {
    static constexpr EFI_GUID kGuid = "668A01C6-3A88-4C0A-9152-A1B83FB84196"_guid;

    FanProfile profiles[kFanCount];
};

// Installed without an interface to make the board's fan driver calibrate the fans.
constexpr EFI_GUID kFanSettingsChangedGuid = "11E1E16E-6536-45B2-B4BD-1BD92C0516DC"_guid;

struct FanControlProtocol {
    static constexpr EFI_GUID kGuid = "6903637D-EDB3-4B98-A0C3-D4AC7E878BC3"_guid;

    void* unusedOperations[4];
    EFI_STATUS (*Read)(uint8_t bank, uint8_t index, uint8_t* value);
    EFI_STATUS (*Write)(uint8_t bank, uint8_t index, uint8_t value);
};

struct FanRegister {
    uint8_t bank;
    uint8_t index;
};

// The registers that hold one fan's curve. A slope is duty a degree, in 4.3 fixed point.
struct FanRegisters {
    static constexpr uint8_t kNeverStop = 0x80;
    static constexpr uint8_t kEnable = 0x80;
    static constexpr uint8_t kSlopeMask = 0x7F;
    static constexpr FanRegister kLatch{0, 0x0A};

    constexpr explicit FanRegisters(FanId fan) : n(static_cast<uint8_t>(FanIndex(fan))) {}

    uint8_t n;
    FanRegister automatic{0, static_cast<uint8_t>(0x15 + n)};
    FanRegister stopTemperature = Curve(0x60);
    FanRegister startTemperature = Curve(0x61);
    FanRegister fullTemperature = Curve(0x62);
    FanRegister startDuty = Curve(0x63);
    FanRegister slope = Curve(0x64);
    FanRegister hysteresis = Curve(0x65);
    // The curve can bend at three more temperatures; only the first bend is used.
    FanRegister bendTemperature = Bend(0x10);
    FanRegister bendSlopeChange = Bend(0x11);
    FanRegister bendDutyStep = Bend(0x13);
    FanRegister secondBend = Bend(0x15);
    FanRegister thirdBend = Bend(0x19);

private:
    constexpr FanRegister Curve(uint8_t first) const { return {0, static_cast<uint8_t>(first + 8 * n)}; }
    constexpr FanRegister Bend(uint8_t first) const { return {2, static_cast<uint8_t>(first + 16 * n)}; }
};

// The variables below have the vendor GUID of `Setup` unless they name their own. Pairs are indexed by control type.

enum class FanControlSetting : uint8_t { Off, Automatic, Dc, Pwm };

struct FanSettings {
    FanControlSetting control;
    uint8_t mode;
    uint8_t reserved[2];
    uint8_t lowSpeedLimit;  // 0 for none, else the limit in hundreds of revolutions a minute, less one.
    uint8_t upperTemperature;
    uint8_t upperPercent;
    uint8_t middleTemperature[2];
    uint8_t middlePercent[2];
    uint8_t lowerTemperature[2];
    uint8_t lowerPercent[2];
};

struct VentoVariable {
    static constexpr char16_t kName[] = u"Vento";

    FanSettings cpu;
    uint8_t reserved[3];
    FanSettings chassis;
    uint8_t chassisStops;

    constexpr FanSettings& Of(FanId fan) { return fan == FanId::Cpu ? cpu : chassis; }
};
static_assert(offsetof(VentoVariable, chassis) == 18 && sizeof(VentoVariable) == 34);

struct VentoConfigVariable {
    static constexpr char16_t kName[] = u"VentoConfig";

    struct {
        uint8_t temperatures[kFanCurvePoints];
        uint8_t duties[kFanCurvePoints - 1];
    } standard[kFanCount][2];
    uint8_t turboAdvance[2][kFanCurvePoints];
    uint8_t silentDelay[2][kFanCurvePoints];
};
static_assert(sizeof(VentoConfigVariable) == 56);

struct FanCalibrateData {
    static constexpr char16_t kName[] = u"FanCalibrateData";
    static constexpr EFI_GUID kGuid = "948343AC-A700-4FAB-91C1-AC27C16A0CC3"_guid;

    uint8_t minimumPercent[kFanCount];
};

enum class FanCalibration : uint32_t { None, ForDc, ForPwm };

struct FanCalibrateFlag {
    static constexpr char16_t kName[] = u"FanCalibrateFlag";

    FanCalibration fans[kFanCount];
};

struct HardwareMonitorFeatures {
    static constexpr char16_t kName[] = u"SetupHWMFeatures";

    struct {
        uint8_t detectedDc;
        uint8_t reserved;
    } fans[kFanCount];
    uint8_t reserved[3];
};
static_assert(sizeof(HardwareMonitorFeatures) == 7);
