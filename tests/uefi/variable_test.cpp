/*
 * Tests variables that only firmware should have written, using a copy planted with runtime access
 * as the counterexample. The special read ignores such a copy, and the special write replaces it;
 * the plain functions serve to plant it and to see what is really stored.
 */
#include "uefi/base/variable.h"

#include <gtest/gtest.h>

#include "tests/platform/platform.h"

namespace {

constexpr EFI_GUID kVendor = "0B6E3F0A-2D51-4C39-8A7E-5C1F9D2B4E60"_guid;
constexpr VariableId kMark{u"Mark", kVendor};
constexpr uint32_t kPlanted = kStoredVariable;  // What an operating system can make: runtime access.

class FirmwareOnlyVariable : public testing::Test {
protected:
    platform::Machine machine;
};

TEST_F(FirmwareOnlyVariable, ACopyWithRuntimeAccessIsReplacedAndNeverBelieved) {
    ASSERT_EQ(WriteVariableAs(kMark, kPlanted, uint8_t{0}), EFI_SUCCESS);
    EXPECT_EQ(ReadFirmwareOnlyVariableAs<uint8_t>(kMark), std::nullopt);
    // A plain write is refused for its other attributes, which leaves the planted value in force.
    EXPECT_NE(WriteVariableAs(kMark, kBootTimeVariable, uint8_t{1}), EFI_SUCCESS);

    ASSERT_EQ(WriteFirmwareOnlyVariableAs(kMark, uint8_t{1}), EFI_SUCCESS);
    uint32_t attributes = 0;
    EXPECT_EQ(ReadVariableAs<uint8_t>(kMark, &attributes), uint8_t{1});
    EXPECT_EQ(attributes, kBootTimeVariable);
    EXPECT_EQ(ReadFirmwareOnlyVariableAs<uint8_t>(kMark), uint8_t{1});

    // The stored attributes differ from the ones asked for here as well, and the write must still
    // succeed and change both value and attributes.
    ASSERT_EQ(WriteFirmwareOnlyVariableAs(kMark, uint8_t{2}, kFirmwareVariable), EFI_SUCCESS);
    EXPECT_EQ(ReadVariableAs<uint8_t>(kMark, &attributes), uint8_t{2});
    EXPECT_EQ(attributes, kFirmwareVariable);
}

TEST_F(FirmwareOnlyVariable, AFailureIsReportedAndRuntimeAttributesAreRefused) {
    EXPECT_EQ(WriteFirmwareOnlyVariableAs(kMark, uint8_t{1}, kStoredVariable), EFI_INVALID_PARAMETER);
    // The refusal comes before anything is stored.
    EXPECT_FALSE(VariableExists(kMark));

    ASSERT_EQ(WriteVariableAs(kMark, kPlanted, uint8_t{0}), EFI_SUCCESS);
    // Set after the planting, which is itself a write to this variable.
    platform::FailVariableWrites(u"Mark");
    EXPECT_EQ(WriteFirmwareOnlyVariableAs(kMark, uint8_t{1}), EFI_DEVICE_ERROR);
    // The planted value is still not believed after the failed replacement.
    EXPECT_EQ(ReadFirmwareOnlyVariableAs<uint8_t>(kMark), std::nullopt);
}

}  // namespace
