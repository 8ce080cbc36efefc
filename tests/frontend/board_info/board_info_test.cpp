/*
 * Each test puts known inputs in place, either plain functions in a located protocol or values
 * written to memory-mapped registers, and compares the exact text that the board information code
 * builds from them. Colour escapes are part of those texts, so a warning shows up as a prefix. The
 * live memory tests first ask IsLiveMemoryValue about a value and only then have it formatted. The
 * tuning mode test instead changes settings and synchronises them, which is what carries an edit
 * from one side to the other.
 */
#include "frontend/board_info/board_info.h"

#include "board/form_ids.h"
#include "engine/boot/platform/setup_service.h"
#include "engine/hii_strings.h"
#include "engine/values/changes.h"
#include "frontend/board_info/live_memory.h"
#include "frontend/board_info/tuning_mode.h"
#include "tests/support/board_fixture.h"
#include "uefi/hardware.h"
#include "uefi/vendor/board_information.h"
#include "uefi/vendor/platform_state.h"

namespace {

using namespace board::form;

class BoardInfoTest : public BoardTest {
protected:
    void SetUp() override {
        LoadDriver();
        InstallSetupServiceProtocol();
    }

    static void SetBoardVariant(uint8_t variant) {
        // The lambda below captures nothing, as a plain function pointer requires, so the variant
        // it reports has to live in a static.
        static uint8_t reported;
        reported = variant;
        Locate<BoardInfoProtocol>()->GetItem = [](BoardInfoProtocol*, uint16_t, uint8_t* value) {
            *value = reported;
            return EFI_SUCCESS;
        };
    }
};

TEST_F(BoardInfoTest, ReadingsWarnJustBeyondTheirLimits) {
    static uint32_t reading;
    // One function serves all three readings; it can do without a capture because the value is
    // static.
    const auto read = [](SensorCode) { return reading; };
    *Locate<HardwareMonitorProtocol>() = {read, read, read};
    Vento::kCpuLowLimit.Edit(5);
    Vento::kChassisLowLimit.Edit(0);

    const std::u16string warn = kWarningColour;
    // Voltages come in millivolts and temperatures in tenths of a degree, cut rather than rounded:
    // 849 reads 84°C. The limits differ in kind: 1630 and 2970 are still fine, while 850, 600 for
    // the board and 600 RPM for the fan already warn. A fan at 0 counts as missing, not as slow.
    const std::tuple<InfoItem, uint32_t, std::u16string> cases[] = {
        {InfoItem::CoreVoltage, 1630, u"1.630 V"},
        {InfoItem::CoreVoltage, 1631, warn + u"1.631 V"},
        {InfoItem::Rail3V3, 2969, warn + u"2.969 V"},
        {InfoItem::Rail3V3, 2970, u"2.970 V"},
        {InfoItem::Rail12V, 12005, u"12.005 V"},
        {InfoItem::CpuTemperature, 849, u"84°C"},
        {InfoItem::CpuTemperature, 850, warn + u"85°C"},
        {InfoItem::BoardTemperature, 600, warn + u"60°C"},
        {InfoItem::CpuFan, 600, warn + u"600 RPM"},
        {InfoItem::CpuFan, 601, u"601 RPM"},
        {InfoItem::CpuFan, 0, std::u16string{kLabelColour} + u"N/A"},
        {InfoItem::ChassisFan, 50, u"50 RPM"},
    };
    for (const auto& [item, value, text] : cases) {
        reading = value;
        EXPECT_EQ(GetInfoItemText(item)->text, text) << value;
    }
}

TEST_F(BoardInfoTest, AMissingReadingSaysSoInTheCurrentLanguage) {
    const auto none = [](SensorCode) { return 0u; };
    *Locate<HardwareMonitorProtocol>() = {none, none, none};
    for (const auto& [language, missing] : {std::pair{"en-US", u"N/A"}, {"de-DE", u"k. A."}, {"ru-RU", u"Н/Д"}}) {
        gCurrentLanguageCode = language;
        EXPECT_EQ(GetInfoItemText(InfoItem::CpuFan)->text, kLabelColour + std::u16string{missing}) << language;
    }
}

TEST_F(BoardInfoTest, TheRatioDropsTrailingZerosAndALongNameIsBroken) {
    // The ratio is in thousandths, and only zeros at the end go: 37050 is 37.050 and becomes
    // 37.05x, while 40000 loses its decimal point too.
    for (const auto& [ratio, text] : {std::pair{40000u, u"40x"}, {37200u, u"37.2x"}, {37050u, u"37.05x"}}) {
        Locate<PlatformInfoProtocol>()->cpuRatioThousandths = ratio;
        EXPECT_EQ(GetInfoItemText(InfoItem::CpuRatio)->text, text);
    }

    static char name[] = "Some Long Processor Name with Integrated Graphics";
    static CpuNameRecord record{{}, name};
    Locate<CpuNameProtocol>()->GetRecord = [](CpuNameProtocol*, size_t, CpuNameRecord** out) {
        *out = &record;
        return EFI_SUCCESS;
    };
    // The line break takes the place of a space, so no word is split.
    EXPECT_EQ(GetInfoItemText(InfoItem::CpuName)->text, u"Some Long Processor Name with\nIntegrated Graphics");
}

TEST_F(BoardInfoTest, ATuningModeAndItsOverclockSettingsFollowEachOther) {
    // Synchronising first settles the mode, so that choosing Normal again is no change and asks
    // for no reset.
    SyncTuningModeWithOcSettings();
    SetTuningMode(TuningMode::Normal);
    EXPECT_FALSE(gResetRequired);

    SetTuningMode(TuningMode::Optimal);
    SyncTuningModeWithOcSettings();
    EXPECT_TRUE(gResetRequired);
    EXPECT_EQ(GetTuningMode(), TuningMode::Optimal);
    EXPECT_EQ(Overclock::kPerformanceBoost.Edited(), 1);

    // One overclock setting edited by hand no longer fits Optimal, and the next synchronisation
    // turns the mode into Customized.
    Overclock::kPowerSaving.Edit(1);
    SyncTuningModeWithOcSettings();
    EXPECT_EQ(GetTuningMode(), TuningMode::Customized);
}

TEST_F(BoardInfoTest, LiveValuesComeFromEachChannelOfTheMemoryController) {
    constexpr uint16_t kCasLatency = 1971, kCommandRate = 2017, kDataDrive = 2023, kClockDrive = 2020,
                       kDramVoltage = 1906;
    constexpr uint64_t kDctSelect = 0xF80C110C, kDct = 0xF80C2000;
    // The channel is selected before the writes that follow, so 19 lands in channel 1 while
    // channel 0 keeps its 17.
    hw::WriteMmio32(kDctSelect, 1);
    hw::WriteMmio32(kDct + 0x200, 19);
    hw::WriteMmio32(kDct + 0x98, 0x10041);
    hw::WriteMmio32(kDct + 0x9C, 49);

    EXPECT_EQ(IsLiveMemoryValue(kCasLatency), kLiveTimingKind);
    EXPECT_EQ(IsLiveMemoryValue(kDramVoltage), kLiveVoltageKind);
    EXPECT_EQ(IsLiveMemoryValue(2094), std::nullopt);  // Only the other controller has it.
    EXPECT_EQ(FormatLiveMemoryValue(kCasLatency, 0), u"   17");
    EXPECT_EQ(FormatLiveMemoryValue(kCasLatency, 1), u"   19");
    EXPECT_EQ(FormatLiveMemoryValue(kCommandRate, 0), u"    1");
    EXPECT_EQ(FormatLiveMemoryValue(kDataDrive, 1), u" 53.3");
    EXPECT_EQ(FormatLiveMemoryValue(kClockDrive, 1), u"    0");  // The PHY never answers.
    // For a voltage the second argument is the kind, not a channel number.
    EXPECT_EQ(FormatLiveMemoryValue(kDramVoltage, kLiveVoltageKind), u"1.200V");

    hw::WriteMmio32(kDct + 0x40, 0);
    // The answer is not needed here. The call stands between the register change and the
    // formatting, after which channel 1 gives an empty text.
    IsLiveMemoryValue(kCasLatency);
    EXPECT_EQ(FormatLiveMemoryValue(kCasLatency, 1), u"");
}

TEST_F(BoardInfoTest, TheTwoUmcWiringsSwapTheChannels) {
    for (const auto& [address, value] : {std::pair{0x50200u, 0x30u}, {0x50204u, 14u}, {0x150200u, 0x80u}}) {
        // The address goes out before the value, since the second register writes to whatever the
        // first one names.
        hw::WriteMmio32(0xF80000B8, address);
        hw::WriteMmio32(0xF80000BC, value);
    }
    for (const uint8_t variant : {2, 3}) {
        SetBoardVariant(variant);
        ASSERT_TRUE(IsLiveMemoryValue(1971));
        // The comparison doubles as the channel number: variant 2 finds the 14 in channel 1,
        // variant 3 finds it in channel 0, and the other channel stays empty.
        EXPECT_EQ(FormatLiveMemoryValue(1971, variant == 2), u"   14");
        EXPECT_EQ(FormatLiveMemoryValue(1971, variant != 2), u"");
    }
}

}  // namespace
