// The board's voltage regulators, which derive their readings from the saved overclocking settings.
#include "board/form_ids.h"
#include "tests/support/board_fixture.h"
#include "uefi/base/protocols.h"
#include "uefi/vendor/board_information.h"

namespace {

using namespace board::form::Overclock;

uint64_t Reading(const EFI_GUID& regulator) {
    const auto* voltage = Locate<VoltageInfoProtocol>(regulator);
    uint64_t millivolts = 0;
    EXPECT_TRUE(voltage && !EFI_ERROR(voltage->GetVoltage(&millivolts)));
    return millivolts;
}

class SensorsTest : public BoardTest {
protected:
    SensorsTest() { LoadDriver(); }
};

TEST_F(SensorsTest, RegulatorsFollowEachSavedSettingAndTheirAutomaticValues) {
    // A new board: the standard memory profile and every voltage on Auto.
    EXPECT_EQ(Reading(VoltageInfoProtocol::kGuid), 1200u);
    EXPECT_EQ(Reading(VoltageInfoProtocol::kTermination), 600u);
    EXPECT_EQ(Reading(VoltageInfoProtocol::kCore), 390u + 24 * 35);
    EXPECT_EQ(Reading(VoltageInfoProtocol::kSoc), 1025u);

    // Each reading sees the settings saved since the last one, and those that depend on others follow them.
    ASSERT_EQ(kMemoryProfile.Store(0), EFI_SUCCESS);
    EXPECT_EQ(Reading(VoltageInfoProtocol::kGuid), 1350u);
    EXPECT_EQ(Reading(VoltageInfoProtocol::kTermination), 675u);
    ASSERT_EQ(kDramVoltage.Store(1400), EFI_SUCCESS);
    EXPECT_EQ(Reading(VoltageInfoProtocol::kTermination), 700u);
    ASSERT_EQ(kTerminationVoltage.Store(720), EFI_SUCCESS);
    EXPECT_EQ(Reading(VoltageInfoProtocol::kTermination), 720u);
    ASSERT_EQ(kSocVoltage.Store(1100), EFI_SUCCESS);
    EXPECT_EQ(Reading(VoltageInfoProtocol::kSoc), 1100u);

    ASSERT_EQ(kPerformanceBoost.Store(1), EFI_SUCCESS);
    ASSERT_EQ(kCoreVoltageMode.Store(1), EFI_SUCCESS);
    ASSERT_EQ(kCoreOffset.Store(50), EFI_SUCCESS);
    ASSERT_EQ(kOffsetSign.Store(1), EFI_SUCCESS);
    EXPECT_EQ(Reading(VoltageInfoProtocol::kCore), 390u + 24 * 39 - 50);
}

}  // namespace
