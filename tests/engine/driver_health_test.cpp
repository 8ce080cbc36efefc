/*
 * Tests the driver health lists with a driver that installs the health protocol and manages one
 * controller. Its state lives in the fixture: a test sets it, the status function reports it and a
 * repair turns it to healthy, so later lists show whether the repair took place. A driver is
 * picked by its number first; only then can its controllers be listed or processed. Two plain
 * tests at the end cover the text of device paths and the search for capsules in a HOB list.
 */
#include "engine/driver_health.h"

#include <gmock/gmock.h>

#include "engine/devices.h"
#include "engine/hii_strings.h"
#include "engine/values/variables.h"
#include "tests/engine/form_driver.h"
#include "uefi/base/format.h"
#include "uefi/base/pool.h"
#include "uefi/base/protocols.h"
#include "uefi/protocol/driver_health.h"

using testing::ElementsAre;

namespace {

// Manages one controller.
class DriverHealthTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        self = this;
        // Set before Open so that the form set is published with it; as the first text it gets
        // token 2, which the health message refers to.
        texts = {u"Cable loose"};
        Open(ifr::Form(1));
        // The count before installing is the number of the new driver, since numbers start at 0
        // and it comes last in the list.
        number = HandlesWith<EFI_DRIVER_HEALTH_PROTOCOL>().size();
        controller =
            InstallOnNewHandle(EFI_DEVICE_PATH_PROTOCOL::kGuid, const_cast<EFI_DEVICE_PATH_PROTOCOL*>(path.Get()));
        agent = InstallOnNewHandle(health);
        Hold(controller, EFI_DEVICE_PATH_PROTOCOL::kGuid);
    }

    // Opening the protocol BY_DRIVER records agent as the driver that manages the handle, which is
    // how UEFI links drivers to controllers. The interface itself is not needed.
    void Hold(EFI_HANDLE handle, const EFI_GUID& protocol) {
        void* interface = nullptr;
        gBS->OpenProtocol(handle, &protocol, &interface, agent, handle, EFI_OPEN_PROTOCOL_BY_DRIVER);
    }

    // The new state has to be in place and the driver picked before its item 0, the one
    // controller, is processed.
    void Choose(EFI_DRIVER_HEALTH_STATUS newState) {
        state = newState;
        SaveDriverHealthCount(number);
        ProcessDriverHealthItem(link, 0);
    }

    static EFI_STATUS GetHealthStatus(EFI_DRIVER_HEALTH_PROTOCOL*, EFI_HANDLE controller, EFI_HANDLE child,
                                      EFI_DRIVER_HEALTH_STATUS* state, EFI_DRIVER_HEALTH_HII_MESSAGE** messages,
                                      EFI_HII_HANDLE* form) {
        // Null for both handles asks about the driver as a whole and is answered with the same
        // state. A child or a foreign controller is refused.
        if (child || (controller && controller != self->controller)) return EFI_UNSUPPORTED;
        *state = self->state;
        if (form) *form = self->driver.hiiHandle;
        // UEFI ends this list with an entry whose HII handle is null, hence two entries for one
        // message. The caller frees the list, so Pool gives up its ownership.
        if (messages) {
            *messages = Pool<EFI_DRIVER_HEALTH_HII_MESSAGE>::Allocate(2).Release();
            **messages = {self->driver.hiiHandle, 2, 0};
        }
        return EFI_SUCCESS;
    }

    // The protocol's functions cannot capture the fixture, so they reach it through this pointer,
    // which SetUp sets anew for each test.
    static inline DriverHealthTest* self;
    EFI_DRIVER_HEALTH_PROTOCOL health{GetHealthStatus,
                                      [](auto...) { return self->state = EfiDriverHealthStatusHealthy, EFI_SUCCESS; }};
    EFI_DRIVER_HEALTH_STATUS state = EfiDriverHealthStatusRepairRequired;
    const DevicePath path = DevicePath().AppendNode(PciNode{2, 0x1F});
    EFI_HANDLE controller = nullptr;
    EFI_HANDLE agent = nullptr;
    size_t number = 0;
    ControlRecord link{.page = 2};
};

}  // namespace

TEST_F(DriverHealthTest, ListsAndRepairs) {
    EXPECT_TRUE(BuildDriverHealthList(number)->ends_with(u"     Repair Required"));
    // The test's driver is the last one, so the next number is past the list and gives no text.
    EXPECT_FALSE(BuildDriverHealthList(number + 1));

    Choose(EfiDriverHealthStatusRepairRequired);
    ProcessDriverHealthItem(link, 1);  // Past the list of one controller: nothing is done or shown.
    EXPECT_THAT(messages, ElementsAre(u"Driver Health: Cable loose\n"));
    // The repair has set the state to healthy, and the list asks the driver anew.
    EXPECT_TRUE(BuildControllerHealthList(0)->ends_with(u"     Healthy"));
    EXPECT_FALSE(BuildControllerHealthList(1));
}

// Neither the driver nor the controller has a component name, and the driver's handle has no device path.
TEST_F(DriverHealthTest, NamesANamelessDriverAndControllerInTheCurrentLanguage) {
    struct Case {
        const char* language;
        const char16_t* driver;
        const char16_t* controller;
    };
    for (const Case& names : {Case{"en-US", u"Driver At Handle %x", u"Controller %x Child %x"},
                              Case{"de-DE", u"Treiber an Handle %x", u"Controller %x, Kind %x"},
                              Case{"ja-JP", u"ハンドル %x のドライバー", u"コントローラー %x 子 %x"}}) {
        gCurrentLanguageCode = names.language;
        SCOPED_TRACE(gCurrentLanguageCode);
        // Five spaces part the name from the status. Only the start is compared, which leaves the
        // status text out of this test.
        EXPECT_TRUE(BuildDriverHealthList(number)->starts_with(Format(names.driver, agent) + u"     "));
        // The controller list belongs to the driver picked here. The child in its name is a null
        // handle, since the controller is managed itself and not through a child.
        SaveDriverHealthCount(number);
        EXPECT_TRUE(
            BuildControllerHealthList(0)->starts_with(Format(names.controller, controller, EFI_HANDLE{}) + u"     "));
    }
}

TEST_F(DriverHealthTest, LeadsToTheConfigurationFormAndReboots) {
    Choose(EfiDriverHealthStatusConfigurationRequired);
    // The status function names the form set of the test driver as the configuration form, so the
    // link must now lead to its page. That page gets the link's page as its parent, for the way
    // back.
    EXPECT_EQ(link.destinationPage, Page().number);
    EXPECT_EQ(Page().parent, link.page);

    Choose(EfiDriverHealthStatusRebootRequired);
    EXPECT_EQ(machine.ResetType(), EfiResetCold);
}

TEST_F(DriverHealthTest, RepairsABootDeviceThroughItsDriver) {
    Hold(agent, EFI_DRIVER_HEALTH_PROTOCOL::kGuid);  // A loop, for the search to get out of.
    // No health driver manages the disk, so nothing is repaired and the state stays as it was. The
    // controller's path leads to the agent, whose repair succeeds.
    EXPECT_EQ(CheckBootDeviceHealth(DevicePath::Of(disk1.handle)), EFI_UNSUPPORTED);
    EXPECT_EQ(state, EfiDriverHealthStatusRepairRequired);
    EXPECT_EQ(CheckBootDeviceHealth(path), EFI_SUCCESS);
}

TEST(DevicePathTextTest, NamesNodesAndCutsLongPaths) {
    DevicePath path = DevicePath().AppendNode(AcpiNode{}).AppendNode(PciNode{2, 0x1F}).AppendNode(UsbNode{1, 0});
    // The first node adds no text. The PCI node is built as function 2, device 1F but prints the
    // device first, in hexadecimal.
    EXPECT_EQ(DevicePathToText(path), u"PCI(1F|2)\\USB(1,0)\\");
    // Twenty more nodes make the text longer than its limit; it is cut at 511 characters.
    for (int i = 0; i < 20; ++i) path.AppendNode(HardwareVendorNode{});
    EXPECT_EQ(DevicePathToText(path).size(), 511u);
}

TEST(HobListTest, TheSearchForACapsuleStopsAtABlockTooShortToStepOver) {
    constexpr uint16_t kHeaderLength = sizeof(EFI_HOB_GENERIC_HEADER);
    const struct {
        const char* block;
        uint16_t length;
        bool found;
    } rows[] = {{"whole", kHeaderLength, true}, {"half a header", kHeaderLength / 2, false}, {"empty", 0, false}};
    // A walk that stepped half a header would read the second half as a capsule's header.
    constexpr uint32_t kCapsuleLookalike = EFI_HOB_TYPE_UEFI_CAPSULE | sizeof(EFI_HOB_UEFI_CAPSULE) << 16;
    for (const auto& [block, length, found] : rows) {
        // The capsule follows the block under test, so it is found only when the walk can step
        // over that block. The 8-byte header ends in a 4-byte reserved field, where the lookalike
        // is placed: a step of 4 would land on it and read a capsule's type and length. A length
        // of 0 would never move on.
        ByteWriter list;
        list.Write(EFI_HOB_GENERIC_HEADER{EFI_HOB_TYPE_HANDOFF, kHeaderLength, 0});
        list.Write(EFI_HOB_GENERIC_HEADER{EFI_HOB_TYPE_GUID_EXTENSION, length, kCapsuleLookalike});
        list.Write(EFI_HOB_UEFI_CAPSULE{{EFI_HOB_TYPE_UEFI_CAPSULE, sizeof(EFI_HOB_UEFI_CAPSULE), 0}, 0, 0});
        list.Write(EFI_HOB_GENERIC_HEADER{EFI_HOB_TYPE_END_OF_HOB_LIST, kHeaderLength, 0});
        const Bytes hobs = list.Take();
        const auto* first = reinterpret_cast<const EFI_HOB_GENERIC_HEADER*>(hobs.data());
        EXPECT_EQ(FindNextCapsuleHob(first) != nullptr, found) << block;
    }
}
