// The board's forms as the setup driver sees them.
#include <set>

#include "board/form_ids.h"
#include "engine/boot/platform/setup_service.h"
#include "engine/forms/conditions.h"
#include "engine/values/changes.h"
#include "tests/frontend/setup_fixture.h"
#include "uefi/vendor/board_information.h"

namespace {

using namespace board::form;

class BoardFormsTest : public BoardTest {
protected:
    void Open() {
        LoadDriver();
        InstallSetupServiceProtocol();
        ASSERT_EQ(BuildSetupData(), EFI_SUCCESS);
    }

    static const PageRecord& Form(uint16_t id) { return *FindPageByFormSet(kFormSetGuid, id); }
};

TEST_F(BoardFormsTest, OnlyTheTabsHangOnTheRootAndNoTwoRowsShareAKey) {
    Open();
    const PageRecord& root = Form(0x2711);
    EXPECT_EQ(root.number, 1);

    std::vector<uint16_t> tabs;
    for (const PageRecord& page : gPageList) {
        if (page.hiiHandle != root.hiiHandle) continue;
        if (page.parent == root.number) tabs.push_back(page.formId);
        std::set<uint16_t> keys;
        for (const ControlRecord* control : page.controls) {
            EXPECT_TRUE(control->IsCheck() || keys.insert(control->key).second) << std::hex << page.formId;
        }
    }
    EXPECT_EQ(tabs, (std::vector<uint16_t>{0x2713, 0x2714, 0x2719, 0x271A, 0x271D, 0x271F, 0x2721, 0x2722}));
}

TEST_F(BoardFormsTest, EveryKindOfListIsReachable) {
    Open();
    std::set<SpecialKind> kinds;
    for (const PageRecord& page : gPageList) {
        for (const ControlRecord* control : page.controls) {
            if (IsListValued(*control)) kinds.insert(FindSpecialCondition(*control)->record->kind);
        }
    }
    using enum SpecialKind;
    EXPECT_EQ(kinds, (std::set{BootOptions, LinkTable, Languages, LegacyGroups, SecuredDrives, DriverPages,
                               DriverHealth, ControllerHealth, DriverOptions}));
}

TEST_F(BoardFormsTest, LoadingDefaultsRestoresANewBoardButKeepsPasswordsCountsAndTheLogin) {
    Open();
    Passwords::kAdministrator.Edit({0x12, 0x34, 0x56, 0x78});
    SystemAccess::kIsUser.Edit(1);
    const ValueCache before = gVariableCache;

    Setup::kVirtualization.Edit(0);
    Setup::kSubsystemId.Edit(1);
    Setup::kAssetTag.Edit({'x'});
    Setup::kTuningMode.Edit(2);
    Vento::kChassisMiddleDutyDc.Edit(99);
    LoadDefaults(gStdDefaultsCache);

    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(gVariableCache[i], before[i]) << "variable " << i;
}

using BoardPagesTest = SetupTest;

TEST_F(BoardPagesTest, ReadingsFollowTheSensorsAndASlotLinkFillsItsPage) {
    EnterSetup();
    Open("Monitor");
    Locate<HardwareMonitorProtocol>()->ReadFanSpeed = [](SensorCode) { return 777u; };
    const platform::Picture before = platform::Screen().Part(500, 195, 150, 30);
    machine.RunFor(std::chrono::seconds{4});
    EXPECT_EQ(ValueOf("CPU Fan Speed"), "777 RPM");
    EXPECT_FALSE(platform::Screen().Part(500, 195, 150, 30) == before);

    for (const char* slot : {"DIMM_A1", "DIMM_B1"}) {
        Open("Tool", {slot});
        EXPECT_TRUE(Shows(slot) && Shows("Part Number")) << slot;
        machine.Press(platform::keys::kEsc);
    }
}

}  // namespace
