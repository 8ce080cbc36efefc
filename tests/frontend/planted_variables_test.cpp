// Variables that only the firmware writes, planted beforehand by an operating system with runtime access. Each row
// boots twice, once as built and once with the planted copy, and what the variable decides must come out the same.
#include "board/flash/flash_driver.h"
#include "engine/boot/options/boot_now.h"
#include "engine/boot/security/passwords.h"
#include "engine/boot_flow.h"
#include "engine/values/variables.h"
#include "tests/frontend/setup_fixture.h"
#include "tests/support/power_cycles.h"
#include "uefi/base/format.h"
#include "uefi/base/protocols.h"
#include "uefi/vendor/default_orders.h"
#include "uefi/vendor/flash.h"
#include "uefi/vendor/platform_state.h"
#include "uefi/vendor/post_services.h"

namespace {

using namespace board::form;
using namespace platform::keys;
using State = platform::Machine::State;

constexpr size_t kLongestObservation = 2048;
using Observation = std::array<char, kLongestObservation>;

constexpr uint16_t kPhantomRows = 300;
constexpr uint32_t kPopupMark = 0x55AA55AA;

// An NVAR store that names the Setup variable, with every byte of it changed.
Bytes PlantedDefaults() {
    constexpr uint8_t kValidWithGuidAndAsciiName = 0x86;
    constexpr uint8_t kPlantedByte = 0x5A;
    ByteWriter body;
    body.Guid(Setup::kVariable.guid).Ascii("Setup").Fill(Setup::kVariable.size, kPlantedByte);
    constexpr size_t kHeaderSize = 10;  // Signature, size, an empty update link and the attributes.
    return ByteWriter{}
        .Append(BytesOfElements(std::string_view{"NVAR"}))
        .U16(static_cast<uint16_t>(kHeaderSize + body.Size()))
        .Fill(3, 0xFF)
        .U8(kValidWithGuidAndAsciiName)
        .Append(body.View())
        .Take();
}

std::string Hex(ByteView bytes) {
    std::string text;
    for (const uint8_t byte : bytes) text += Format("%02X", byte);
    return text;
}

std::string Joined(const std::vector<std::string>& texts) {
    std::string text;
    for (const std::string& line : texts) text += line + "|";
    return text;
}

class PlantedVariableTest;

struct PlantedRow {
    const char* name;
    VariableId id;
    Bytes planted;
    // The start, up to where the variable decides something.
    void (PlantedVariableTest::*reach)();
    // What it decides there.
    std::string (*observe)();
    // Whether the firmware writes the variable on that road, which must take the planted copy out of the store.
    bool rewritten;
    // Whether the firmware goes on with its own value when the store keeps the planted copy all the same.
    bool held = false;
};

// How a start finds the variable.
enum class Copy { None, Planted, PlantedAndKept };

class PlantedVariableTest : public SetupTest, public testing::WithParamInterface<PlantedRow> {
public:
    void OpenSetup() { EnterSetup(); }

    // Both passwords are set and the platform waives the one for booting, so the login happens at setup's door.
    void LogInAsUser() {
        static PasswordStateProtocol waiver{.skipBootPassword = 1, .reserved = {}, .forceBootPassword = 0};
        InstallOnNewHandle(waiver);
        EngineVariable passwords{};
        StoreUcs2Field(passwords.userPassword, u"USER");
        StoreUcs2Field(passwords.adminPassword, u"ADMIN");
        // As older firmware kept them, which the driver moves out of the system's reach.
        const VariableId stored{EngineVariable::kName, EngineVariable::kGuid};
        DeleteVariable(stored);
        ASSERT_EQ(WriteVariableAs(stored, kStoredVariable, passwords), EFI_SUCCESS);
        Boot();
        ASSERT_TRUE(machine.RunUntil([] { return gPostStatus == PostStatus::Ready; }));
        machine.Press(kDelete);
        ASSERT_TRUE(machine.RunUntilShown(u"Enter Password"));
        machine.Type(u"user");
        machine.Press(kEnter);
        ASSERT_TRUE(machine.RunUntil([] { return gPostStatus == PostStatus::InSetup; }));
        machine.RunFor(std::chrono::seconds{1});
        Open("Main");
    }

    void OpenBootMenu() {
        Boot();
        ASSERT_TRUE(machine.RunUntil([] { return gPostStatus == PostStatus::Ready; }));
        machine.Press(kF8);
        ASSERT_TRUE(machine.RunUntil([] { return Shows("Please select boot device:"); }));
    }

    void BootFromTheMenu() {
        OpenBootMenu();
        machine.Press(kEnter);
        ASSERT_EQ(machine.RunToEnd(), State::Halted);
    }

    // A flash driver from another board's image would describe that board.
    static std::string FlashCheckOfAnotherBoard() {
        const VEXA_FLASH_PROTOCOL* flash = Locate<VEXA_FLASH_PROTOCOL>();
        flash->DataBlock->ModelText = "OTHER BOARD";
        const Bytes image(sizeof(UpdateCapsuleHeader) + sizeof(EFI_FIRMWARE_VOLUME_HEADER));
        const uint32_t result = flash->Check(image.data(), nullptr, 0);
        const char* reason = flash->DataBlock->ErrorText;  // The block is packed.
        return Format("%u %a", result, reason);
    }

    static std::string AccessLevelShown() {
        return ValueOf("Access Level") + " " + Hex(SystemAccess::kVariable.Edited());
    }

    template <const board::Setting<uint16_t>& count>
    static std::string CountInForce() {
        return std::to_string(count.Edited());
    }

    static std::string StandardSetupDefaults() { return Hex(gStdDefaultsCache.at(VariableIndex::kSetup)); }
    static std::string StandardBootOrder() { return Hex(gStdDefaultsCache.at(VariableIndex::kBootOrder)); }
    static std::string BootMenuEntries() { return std::to_string(gBootNowList.size()) + " " + Joined(Texts()); }

    static std::string PostRoad() { return std::to_string(static_cast<int>(gPostStatus)) + " " + Joined(Texts()); }

    static std::string SecureBootStates() {
        return Hex(ReadFirmwareOnlyVariable({u"SecureVarPresent", "7B59104A-C00D-4158-87FF-F04D6396A915"_guid})
                       .value_or(Bytes{}));
    }

    static std::string PopupMark() {
        return Hex(ReadFirmwareOnlyVariable({u"BbsPopupCalled", "B540A530-6978-4DA7-91CB-7207D764D262"_guid})
                       .value_or(Bytes{}));
    }

    // What a start with the copy decides, next to what one without it does.
    void ExpectTheSameAsWithout(Copy copy) {
        const Bytes asBuilt = platform::NonVolatileVariables();
        const SharedWithStarts<Observation> clean, planted;
        ASSERT_TRUE(RunStart([&] { RunRow(asBuilt, Copy::None, *clean); }));
        EXPECT_TRUE(RunStart([&] { RunRow(asBuilt, copy, *planted); }));
        EXPECT_EQ(std::string{planted->data()}, std::string{clean->data()});
    }

    // Runs one start and keeps what it observed.
    void RunRow(const Bytes& variables, Copy copy, Observation& observation) {
        const PlantedRow& row = GetParam();
        platform::ReplaceVariables(variables);
        if (copy != Copy::None) {
            ASSERT_EQ(WriteVariable(row.id, kStoredVariable, row.planted), EFI_SUCCESS);
        }
        // As a store does that cannot delete the copy, such as one with authenticated write access.
        if (copy == Copy::PlantedAndKept) platform::FailVariableWrites(row.id.name);
        (this->*row.reach)();
        if (HasFatalFailure()) return;
        const std::string seen = row.observe();
        ASSERT_LT(seen.size(), observation.size());
        std::ranges::copy(seen, observation.begin());
        if (copy != Copy::Planted || !row.rewritten) return;
        uint32_t attributes = 0;
        ASSERT_TRUE(ReadVariable(row.id, &attributes));
        EXPECT_FALSE(attributes & EFI_VARIABLE_RUNTIME_ACCESS) << "the planted copy is still in the store";
    }
};

Bytes U16(uint16_t value) { return ByteWriter{}.U16(value).Take(); }
Bytes U32(uint32_t value) { return ByteWriter{}.U32(value).Take(); }
Bytes U64(uint64_t value) { return ByteWriter{}.U64(value).Take(); }

Bytes PlantedDriveState() {
    return ByteWriter{}.U16(kPhantomRows).Fill(DriveSecurity::kVariable.size - sizeof kPhantomRows).Take();
}

const PlantedRow kRows[] = {
    {"BoardModel", board::kBoardModelVariable, ByteWriter{}.Ascii("OTHER BOARD").Take(),
     &PlantedVariableTest::OpenSetup, &PlantedVariableTest::FlashCheckOfAnotherBoard, true, true},
    {"SystemAccess",
     SystemAccess::kVariable.Id(),
     {0},
     &PlantedVariableTest::LogInAsUser,
     &PlantedVariableTest::AccessLevelShown,
     true,
     true},
    {"LegacyDev", LegacyDev::kVariable.Id(), U16(kPhantomRows), &PlantedVariableTest::OpenSetup,
     &PlantedVariableTest::CountInForce<LegacyDev::kCount>, true, true},
    {"LegacyGroup", LegacyGroup::kVariable.Id(), U16(kPhantomRows), &PlantedVariableTest::OpenSetup,
     &PlantedVariableTest::CountInForce<LegacyGroup::kCount>, true, true},
    {"BootManager", BootManager::kVariable.Id(), U16(kPhantomRows), &PlantedVariableTest::OpenSetup,
     &PlantedVariableTest::CountInForce<BootManager::kCount>, true, true},
    {"DriverManager", DriverManager::kVariable.Id(), U16(kPhantomRows), &PlantedVariableTest::OpenSetup,
     &PlantedVariableTest::CountInForce<DriverManager::kCount>, true, true},
    {"DynamicPageCount", DynamicPageCount::kVariable.Id(), U64(kPhantomRows), &PlantedVariableTest::OpenSetup,
     &PlantedVariableTest::CountInForce<DynamicPageCount::kCount>, true, true},
    {"DrvHealthCtrlCnt", HealthControllers::kVariable.Id(), U64(kPhantomRows), &PlantedVariableTest::OpenSetup,
     &PlantedVariableTest::CountInForce<HealthControllers::kCount>, false},
    {"BootNowCount", BootNowCount::kVariable.Id(), U16(kPhantomRows), &PlantedVariableTest::OpenBootMenu,
     &PlantedVariableTest::BootMenuEntries, true, true},
    {"IDESecDev", DriveSecurity::kVariable.Id(), PlantedDriveState(), &PlantedVariableTest::OpenSetup,
     &PlantedVariableTest::CountInForce<DriveSecurity::kCount>, true, true},
    {"StdDefaults",
     {u"StdDefaults", "4599D26F-1A11-49B8-B91F-858745CFF824"_guid},
     PlantedDefaults(),
     &PlantedVariableTest::OpenSetup,
     &PlantedVariableTest::StandardSetupDefaults,
     true},
    {"DefaultBootOrder", kDefaultBootOrderVariable, Bytes{7, 0, 7, 0}, &PlantedVariableTest::OpenSetup,
     &PlantedVariableTest::StandardBootOrder, true},
    {"BootFlow",
     {kBootFlowName, kBootFlowGuid},
     U32(static_cast<uint32_t>(BootFlowRequest::BootNowMenu)),
     &PlantedVariableTest::OpenSetup,
     &PlantedVariableTest::PostRoad,
     false},
    {"SecureVarPresent",
     {u"SecureVarPresent", "7B59104A-C00D-4158-87FF-F04D6396A915"_guid},
     Bytes(6, 4),
     &PlantedVariableTest::OpenSetup,
     &PlantedVariableTest::SecureBootStates,
     false},
    {"BbsPopupCalled",
     {u"BbsPopupCalled", "B540A530-6978-4DA7-91CB-7207D764D262"_guid},
     U32(kPopupMark),
     &PlantedVariableTest::BootFromTheMenu,
     &PlantedVariableTest::PopupMark,
     true},
};

void PrintTo(const PlantedRow& row, std::ostream* out) { *out << row.name; }

TEST_P(PlantedVariableTest, DecidesNothing) { ExpectTheSameAsWithout(Copy::Planted); }

using KeptPlantedVariableTest = PlantedVariableTest;

TEST_P(KeptPlantedVariableTest, DecidesNothingWhenTheStoreKeepsIt) { ExpectTheSameAsWithout(Copy::PlantedAndKept); }

std::string RowName(const testing::TestParamInfo<PlantedRow>& row) { return row.param.name; }

std::vector<PlantedRow> HeldRows() {
    std::vector<PlantedRow> rows;
    std::ranges::copy_if(kRows, std::back_inserter(rows), &PlantedRow::held);
    return rows;
}

INSTANTIATE_TEST_SUITE_P(EachOne, PlantedVariableTest, testing::ValuesIn(kRows), RowName);
INSTANTIATE_TEST_SUITE_P(EachOne, KeptPlantedVariableTest, testing::ValuesIn(HeldRows()), RowName);

}  // namespace
