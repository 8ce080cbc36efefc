/*
 * Builds fan profiles from the settings, applies chosen ones and compares the register writes they
 * cause. The fixture puts a recorder in front of the controller's Write, which logs a call and
 * then passes it on. Choose empties that log, applies one choice and returns a copy of what was
 * written. Tests that edit settings or cached values call BuildVentoProfiles before they read a
 * profile. The curve tests at the end use no fixture.
 */
#include "frontend/fans/fan_profiles.h"

#include <array>

#include "board/form_ids.h"
#include "board/sensors/sensors.h"
#include "frontend/board_info/cached_settings.h"
#include "frontend/fans/chart_scale.h"
#include "tests/support/board_fixture.h"
#include "uefi/hardware.h"

namespace {

namespace vento = board::form::Vento;

using Writes = std::vector<std::array<uint8_t, 3>>;  // Bank, register, value.

Writes gWrites;
decltype(FanControlProtocol::Write) gControllerWrite;

class FanProfilesTest : public BoardTest {
protected:
    void SetUp() override {
        LoadDriver();
        InstallSetupServiceProtocol();
        // The lambda captures nothing, so the log and the replaced pointer live at namespace
        // scope. Write has to be the controller's own function here: hooking it twice would make
        // the lambda call itself without end.
        gControllerWrite =
            std::exchange(Locate<FanControlProtocol>()->Write, [](uint8_t bank, uint8_t index, uint8_t value) {
                gWrites.push_back({bank, index, value});
                return gControllerWrite(bank, index, value);
            });
        BuildVentoProfiles();
    }

    static Writes Choose(FanId fan, FanMode mode, FanControlType type, const FanCurve& manual = {},
                         bool stops = false) {
        gWrites.clear();
        SetFanControl(fan, mode, manual, type, stops);
        return gWrites;
    }
};

TEST_F(FanProfilesTest, ProfilesComeFromTheSettings) {
    const FanProfile& cpu = Locate<FanDataProtocol>()->profiles[0];
    EXPECT_EQ(cpu.controlType, FanControlType::NoChoice);
    EXPECT_EQ(cpu.standard, (FanCurve{{30, 50, 70, 85, 100}, {51, 128, 255, 255, 255}}));
    EXPECT_EQ(cpu.turbo, (FanCurve{{20, 38, 55, 70, 100}, {51, 128, 255, 255, 255}}));
    EXPECT_EQ(cpu.silent, (FanCurve{{42, 62, 80, 93, 100}, {51, 128, 255, 255, 255}}));
    EXPECT_EQ(cpu.manual, (FanCurve{{0, 30, 50, 70, 75}, {51, 51, 115, 255, 255}}));

    // The detected kind of fan counts only while the control is off or automatic.
    WriteVariable({HardwareMonitorFeatures::kName, kSetupVariableGuid}, kBootTimeVariable, Bytes{0, 0, 1, 0, 0, 0, 0});
    // The reference is taken once and read after both builds, so a build has to refill the profile
    // in place. Between them only the setting changes, to 0.
    const FanProfile& chassis = WorkingFanProfile(FanId::Chassis);
    BuildVentoProfiles();
    EXPECT_EQ(chassis.controlType, FanControlType::Pwm);
    vento::kChassisControl.Edit(0);
    BuildVentoProfiles();
    EXPECT_EQ(chassis.controlType, FanControlType::Dc);
    EXPECT_EQ(chassis.mode, FanMode::FullSpeed);
    EXPECT_EQ(chassis.minimumDuty, 153u);
}

TEST_F(FanProfilesTest, CalibrationHoldsOnlyForTheDriveItWasMadeWith) {
    InstallOnNewHandle(kFanSettingsChangedGuid, nullptr);
    vento::kChassisControl.Edit(2);
    BuildVentoProfiles();
    EXPECT_EQ(WorkingFanProfile(FanId::Cpu).minimumDuty, 31u);
    EXPECT_EQ(WorkingFanProfile(FanId::Chassis).minimumDuty, 153u);
}

// The slopes fit eighths of a duty step per degree, rounded down. The CPU curve rises from 51 to
// 128 between 30 and 50 degrees: 77 * 8 / 20 = 30, or 0x1E. The next stretch gives 127 * 8 / 20 =
// 50, and the surplus of 20 is written with the top bit set, as 0x94.
TEST_F(FanProfilesTest, EachProgramWritesItsRegistersInOrder) {
    // clang-format off
    EXPECT_EQ(Choose(FanId::Cpu, FanMode::Standard, FanControlType::NoChoice), (Writes{
        {2, 0x11, 0}, {0, 0x60, 0x80}, {0, 0x61, 30}, {0, 0x62, 70}, {0, 0x63, 51}, {0, 0x64, 0x1E}, {0, 0x65, 0},
        {2, 0x10, 50}, {2, 0x13, 0}, {2, 0x11, 0x94}, {2, 0x15, 0}, {2, 0x19, 0},
        {0, 0x15, 0x80}, {0, 0x0A, 0x80}, {0, 0x0A, 0}}));
    EXPECT_EQ(Choose(FanId::Chassis, FanMode::Standard, FanControlType::Dc), (Writes{
        {0, 0x68, 0x80}, {0, 0x69, 40}, {0, 0x6A, 70}, {0, 0x6B, 153}, {0, 0x6C, 0x1B}, {0, 0x6D, 0},
        {2, 0x21, 0}, {2, 0x25, 0}, {2, 0x29, 0},
        {0, 0x16, 0x80}, {0, 0x0A, 0x80}, {0, 0x0A, 0}}));
    const FanCurve manual{{0, 30, 50, 60, 75}, {153, 160, 180, 230, 255}};
    // The slope is 8 up to 50 degrees and 40 after it, so the surplus of 32 becomes 0xA0. The
    // temperature below which the fan stops, 30, is written last.
    EXPECT_EQ(Choose(FanId::Chassis, FanMode::Manual, FanControlType::Dc, manual, true), (Writes{
        {2, 0x21, 0}, {0, 0x69, 30}, {0, 0x6A, 60}, {0, 0x6B, 160}, {0, 0x6C, 0x08},
        {2, 0x20, 50}, {2, 0x23, 0}, {2, 0x21, 0xA0}, {2, 0x25, 0}, {2, 0x29, 0},
        {0, 0x16, 0x80}, {0, 0x0A, 0x80}, {0, 0x0A, 0}, {0, 0x68, 30}}));
    EXPECT_EQ(Choose(FanId::Cpu, FanMode::FullSpeed, FanControlType::NoChoice), (Writes{
        {0, 0x60, 0x80}, {0, 0x63, 0xFF}, {2, 0x11, 0}, {2, 0x15, 0}, {2, 0x19, 0}}));
    // clang-format on

    EXPECT_EQ(board::FanSpeedAt(FanId::Chassis, 29), 0u);
    EXPECT_EQ(vento::kCpuControl.Edited(), 0);
    EXPECT_EQ(vento::kChassisControl.Edited(), 2);
    EXPECT_EQ(vento::kChassisFanOff.Edited(), 1);
    // Duty 160 is 62.7 percent of 255, stored as 63 in the Dc setting alone.
    EXPECT_EQ(vento::kChassisLowerDutyDc.Edited(), 63);
    EXPECT_EQ(vento::kChassisLowerDuty.Edited(), 20);
    EXPECT_EQ(vento::kChassisUpperTemperature.Edited(), 60);
}

TEST_F(FanProfilesTest, SteepAndVerticalCurvesGetTheSteepestSlope) {
    const FanCurve steep{{0, 30, 35, 40, 75}, {51, 60, 220, 255, 255}};
    // A rise of 160 over 5 degrees would be 256 eighths, so the cap of 0x7F applies. A manual
    // program has no 0x60 write near its start, which puts the slope at index 4 and not 5.
    EXPECT_EQ(Choose(FanId::Cpu, FanMode::Manual, FanControlType::NoChoice, steep)[4],
              (Writes::value_type{0, 0x64, 0x7F}));

    constexpr size_t kPwmCurve = 0, kDcCurve = 1;
    auto& standard = FindCachedSettings<VentoConfigVariable>()->standard;
    auto& temperatures = standard[FanIndex(FanId::Cpu)][kPwmCurve].temperatures;
    // With no degrees between the points there is nothing to divide by, and the slope has to take
    // the cap.
    temperatures[1] = temperatures[2] = temperatures[0];
    // A chassis fan on a DC drive runs between two points, here at the same temperature.
    auto& chassis = standard[FanIndex(FanId::Chassis)][kDcCurve].temperatures;
    chassis[1] = chassis[0];
    BuildVentoProfiles();
    EXPECT_EQ(Choose(FanId::Cpu, FanMode::Standard, FanControlType::NoChoice)[5], (Writes::value_type{0, 0x64, 0x7F}));
    const Writes chassisWrites = Choose(FanId::Chassis, FanMode::Standard, FanControlType::Dc);
    EXPECT_EQ(chassisWrites[2], (Writes::value_type{0, 0x6A, chassis[0]}));
    EXPECT_EQ(chassisWrites[4], (Writes::value_type{0, 0x6C, 0x7F}));
}

TEST_F(FanProfilesTest, TheChassisControlTypeDrivesItsPin) {
    ApplyFanProfile(FanId::Chassis, FanControlType::Dc);
    EXPECT_EQ(hw::ReadMmio32(0xFEC30000), 0x08u);
    EXPECT_EQ(hw::ReadMmio32(0xFEC30008), 0xF7u);
    EXPECT_TRUE(WorkingFanProfile(FanId::Chassis).canStop);
    ApplyFanProfile(FanId::Chassis, FanControlType::Pwm);
    EXPECT_EQ(hw::ReadMmio32(0xFEC30000), 0u);
}

TEST(FanCurves, ClampingKeepsTheTemperaturesApart) {
    // The fourth point comes down from 90 to the last one's 75, and the second from 40 to 37, five
    // degrees below the third.
    FanCurve curve{{0, 40, 42, 90, 75}, {}};
    ClampFanCurve(curve, 0);
    EXPECT_EQ(curve, (FanCurve{{0, 37, 42, 75, 75}, {}}));
}

TEST(FanCurves, DutiesPassThroughWholePercentagesOnTheChart) {
    // The chart is 495 wide and 246 high, with duty 0 at the bottom. Duty 200 is 78.4 percent,
    // taken as 78, so it lies at 246 - 192 = 54 and comes back as 199.
    const FanCurve points = ToChartPoints({{0, 50, 100, 1, 75}, {0, 128, 255, 200, 51}});
    EXPECT_EQ(points, (FanCurve{{0, 248, 495, 5, 371}, {246, 123, 0, 54, 197}}));
    EXPECT_EQ(FromChartPoints(points), (FanCurve{{0, 50, 100, 1, 75}, {0, 128, 255, 199, 51}}));
}

}  // namespace
