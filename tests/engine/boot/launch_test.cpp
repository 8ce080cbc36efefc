#include "engine/boot/options/launch.h"

#include "engine/boot/options/boot_now_menu.h"
#include "engine/boot/options/port_names.h"
#include "engine/boot_flow.h"
#include "engine/hii_strings.h"
#include "engine/hooks.h"
#include "tests/engine/boot/boot_fixture.h"
#include "uefi/base/format.h"
#include "uefi/base/protocols.h"
#include "uefi/protocol/component_name.h"
#include "uefi/protocol/disk_info.h"
#include "uefi/protocol/disk_io.h"
#include "uefi/protocol/loaded_image.h"
#include "uefi/protocol/pci_io.h"
#include "uefi/vendor/boot_services.h"

using namespace platform;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

constexpr uint32_t kLoadError = 0x03051002, kOptionFailed = 0x03051003;

using Launch = BootTest;

// From the partition on, as operating systems write their options.
DevicePath ShortForm(const DevicePath& path) { return path.Subpath(path.Nodes().size() - 2); }

TEST_F(Launch, TheImageRunsAtApplicationLevelWithItsDataBetweenTheSignals) {
    const DevicePath loader = AddLoader("loader", EFI_SUCCESS, [&](EFI_HANDLE image) {
        const auto* loaded = ProtocolOn<EFI_LOADED_IMAGE_PROTOCOL>(image);
        EXPECT_THAT(ViewBytes(loaded->LoadOptions, loaded->LoadOptionsSize), ElementsAre(4, 2));
        EXPECT_EQ(ReadVariableAs<uint16_t>(kBootCurrentVariable), 5);
        EXPECT_EQ(gPostStatus, PostStatus::Booting);
        EXPECT_EQ(CurrentTpl(), TPL_APPLICATION);
        events.push_back("image");
    });
    LoadOptions({{5, kActive, u"OS", ShortForm(loader), {4, 2}}}, {5});
    Watch(kBeforeBootGuid, "before");
    Watch(kAfterBootGuid, "after");

    const RaisedTpl raised{TPL_CALLBACK};
    EXPECT_EQ(BootOptionByNumber(5), EFI_SUCCESS);
    EXPECT_THAT(events, ElementsAre("before", "image", "after"));
    EXPECT_EQ(CurrentTpl(), TPL_CALLBACK);
    EXPECT_EQ(gPostStatus, PostStatus::Started);
    EXPECT_FALSE(VariableExists(kBootCurrentVariable));
    EXPECT_EQ(BootOptionByNumber(6), EFI_NOT_FOUND);
}

TEST_F(Launch, FailuresAreReportedByKind) {
    const DevicePath pulled = ShortForm(usb.PathOf(u"gone"));
    usb.Pull();
    LoadOptions({{1, kActive, u"Pulled", pulled}, {2, kActive, u"Fails", AddLoader("fails", EFI_ABORTED)}}, {1, 2});
    EXPECT_EQ(BootOptionByNumber(1), EFI_NOT_FOUND);
    EXPECT_TRUE(Reported(kLoadError));
    EXPECT_FALSE(Reported(kOptionFailed));
    EXPECT_EQ(BootOptionByNumber(2), EFI_ABORTED);
    EXPECT_TRUE(Reported(kOptionFailed));
}

TEST_F(Launch, AStickIsBootedByItsDefaultFile) {
    AddLoader("stick");
    usb.files.AddFile(kRemovableMediaFile + 1, HostImage("stick"));
    void* disk = nullptr;
    gBS->OpenProtocol(usb.handle, &EFI_DISK_IO_PROTOCOL::kGuid, &disk, FirmwareImage(), usb.partition,
                      EFI_OPEN_PROTOCOL_BY_CHILD_CONTROLLER);
    LoadDriver();
    const size_t images = HandlesWith<EFI_LOADED_IMAGE_PROTOCOL>().size();

    const auto byClass = [](uint16_t vendor) {
        return DevicePath{}.AppendNode(UsbClassNode{vendor, 0xFFFF, 0xFF, 0xFF, 0xFF});
    };
    const auto bySerial = [](std::u16string_view serial) {
        return DevicePath{}.Append(
            DeviceNode{DeviceNodeKind::UsbWwid, ByteWriter{}.Fill(6).Append(BytesOfElements(serial)).View()});
    };
    const std::pair<DevicePath, EFI_STATUS> cases[] = {
        {DevicePath::Of(usb.partition), EFI_SUCCESS},
        {byClass(0xFFFF), EFI_SUCCESS},
        {bySerial(u""), EFI_SUCCESS},
        {usb.PathOf(u"missing"), EFI_NOT_FOUND},
        {byClass(0x1234), EFI_NOT_FOUND},
        {bySerial(u"42"), EFI_NOT_FOUND},
    };
    for (const auto& [path, status] : cases) EXPECT_EQ(LaunchBootOption(path, {}, ReportFailure::No), status);
    EXPECT_THAT(Started(), ElementsAre("stick", "stick", "stick"));
    EXPECT_EQ(HandlesWith<EFI_LOADED_IMAGE_PROTOCOL>().size(), images) << "a probe stayed loaded";
}

TEST_F(Launch, ARefusedLoaderShowsTheViolationAndTheNextOneBoots) {
    RefuseImage("disk 1", EFI_SECURITY_VIOLATION);
    Boot();
    ASSERT_TRUE(machine.RunUntilShown(u"Secure Boot Violation"));
    EXPECT_THAT(Started(), IsEmpty());
    machine.Press(keys::kEnter);
    if (ConsoleShows(u"Secure Boot Violation")) machine.Press(keys::kEnter);  // After the health check's second try.
    EXPECT_EQ(machine.RunToEnd(), Machine::State::Halted);
    EXPECT_THAT(Started(), ElementsAre("disk 2"));
}

TEST_F(Launch, AFastBootIsLeftToThePlatformsService) {
    LoadOptions({{1, kActive, u"OS", AddLoader("loader")}}, {1});
    gBootFlowRequest = BootFlowRequest::FastBoot;
    EXPECT_EQ(BootOptionByNumber(1), EFI_UNSUPPORTED);
    static FastBootProtocol service{[] { return EFI_TIMEOUT; }};
    InstallOnNewHandle(service);
    EXPECT_EQ(BootOptionByNumber(1), EFI_TIMEOUT);
    EXPECT_EQ(gPostStatus, PostStatus::Booting);
    EXPECT_THAT(Started(), IsEmpty());
}

TEST_F(Launch, AShellGetsACleanConsoleWithACursor) {
    const DevicePath shell = AddLoader("a shell", EFI_SUCCESS, [](EFI_HANDLE image) {
        gST->ConOut->OutputString(gST->ConOut, u"left over");
        Install(image, "6302D008-7F9B-4F30-87AC-60C9FEF5DA4E"_guid, nullptr);
        EXPECT_EQ(ConsoleText(), "");
        EXPECT_TRUE(gST->ConOut->Mode->CursorVisible);
    });
    LoadDriver();
    const size_t eventsBefore = EventsInUse();
    EXPECT_EQ(LaunchBootOption(shell, {}, ReportFailure::No), EFI_SUCCESS);
    EXPECT_EQ(EventsInUse(), eventsBefore);
}

TEST_F(Launch, TheBootNowChoiceGoesByTheOrderThatMenusShow) {
    LoadOptions({{1, kActive, u"A", AddLoader("a")},
                 {2, kInactive, u"B", AddLoader("b")},
                 {3, kActive, u"C", AddLoader("c")},
                 {4, kActive, u"D",
                  AddLoader("d", EFI_ABORTED, [](EFI_HANDLE) { EXPECT_TRUE(IsInstalled(kBootNowLaunchGuid)); })}},
                {3, 4, 1});
    ASSERT_EQ(BuildBootNowList(), EFI_SUCCESS);
    ASSERT_EQ(gBootNowList.size(), 4u);
    EXPECT_EQ(gBootNowList[1].name, u"D (0MB) ");
    EXPECT_EQ(gBootNowList[3].name, u"B (0MB) ");

    gBootNowChoice = 1;
    gEnterSetupRequest = true;
    InvokeHook(HookId::BootNowSelect);
    EXPECT_THAT(Started(), IsEmpty());
    gEnterSetupRequest = false;
    InvokeHook(HookId::BootNowSelect);
    EXPECT_THAT(Started(), ElementsAre("d", "c", "a"));
    EXPECT_FALSE(IsInstalled(kBootNowLaunchGuid));
    EXPECT_EQ(BootBootNowEntry(4), EFI_OUT_OF_RESOURCES);
}

struct BootNowMenu : BootTest {
    BootNowMenu() {
        std::vector<OptionSpec> options = {{0, kActive, u"A device with a name of forty characters"}};
        for (uint16_t n = 1; n < 12; ++n) options.push_back({n, kActive, Format(u"Device %d", n)});
        LoadOptions(options, {});
        BuildBootNowList();
    }
};

TEST_F(BootNowMenu, TheTextBoxScrolls) {
    machine.Start(RunTextBootNowMenu);
    ASSERT_TRUE(machine.RunUntilShown(u"│  A device with a name of f...   │"));
    EXPECT_TRUE(ConsoleShows(u"Device 7                      ▼│"));
    machine.Press(keys::kUp);
    for (int i = 0; i < 8; ++i) machine.Press(keys::kDown);
    EXPECT_TRUE(ConsoleShows(u"│  Device 1                      ▲│"));
    EXPECT_EQ(ConsoleAttributeOf(u"Device 8"), EFI_WHITE);
    machine.Press(keys::kEnter);
    EXPECT_EQ(machine.RunToEnd(), Machine::State::Returned);
    EXPECT_EQ(gBootNowChoice, 8);
}

TEST_F(BootNowMenu, TheTextBoxIsTitledInTheCurrentLanguage) {
    for (const auto& [language, title] : {std::pair{"en-US", u"BBS MENU"}, std::pair{"de-DE", u"BBS-MENÜ"}}) {
        gCurrentLanguageCode = language;
        machine.Start(RunTextBootNowMenu);
        EXPECT_TRUE(machine.RunUntilShown(title)) << language;
        machine.Press(keys::kEsc);
        EXPECT_EQ(machine.RunToEnd(), Machine::State::Returned);
    }
}

TEST_F(BootNowMenu, ThePopupChoosesCancelsOrAsksForSetup) {
    gPostStatus = PostStatus::Ready;
    const auto answer = [&](std::initializer_list<Key> keys) {
        machine.Start(RunBootNowPopup);
        EXPECT_TRUE(machine.RunUntilShown(u"Please select boot device:"));
        machine.Press(keys);
        EXPECT_EQ(machine.RunToEnd(), Machine::State::Returned);
        return gBootNowChoice;
    };
    EXPECT_EQ(answer({keys::kDown, keys::kDown, keys::kEnter}), 2);
    EXPECT_EQ(answer({keys::kDown, keys::kEsc}), 0);
    EXPECT_FALSE(gEnterSetupRequest);
    answer({keys::kUp, keys::kEnter});
    EXPECT_TRUE(gEnterSetupRequest);
}

// A disk on a controller of the given kind; the channel is the one that its Disk Info reports.
struct PortNames : BootTest {
    static EFI_HANDLE AddDisk(PciNode slot, uint32_t pciId, uint32_t channel, const DevicePath& attachment) {
        struct Controller : EFI_PCI_IO_PROTOCOL, EFI_DISK_INFO_PROTOCOL {
            uint32_t id, channel;
            DevicePath path, diskPath;
        };
        static std::list<Controller> controllers;
        Controller& c = controllers.emplace_back();
        c.id = pciId, c.channel = channel;
        c.path.AppendNode(AcpiNode{AcpiNode::kPciRootHid, static_cast<uint32_t>(controllers.size())}).AppendNode(slot);
        c.diskPath.Append(c.path).Append(attachment);
        c.Pci.Read = [](EFI_PCI_IO_PROTOCOL* self, auto, uint32_t, size_t, void* out) {
            *static_cast<uint32_t*>(out) = static_cast<Controller*>(self)->id;
            return EFI_SUCCESS;
        };
        c.WhichIde = [](EFI_DISK_INFO_PROTOCOL* self, uint32_t* which, uint32_t* device) {
            *which = static_cast<Controller*>(self)->channel, *device = 0;
            return EFI_SUCCESS;
        };
        const auto handleOf = [](const DevicePath& path) {
            return InstallOnNewHandle(*const_cast<EFI_DEVICE_PATH_PROTOCOL*>(path.Get()));
        };
        EFI_HANDLE controller = handleOf(c.path), disk = handleOf(c.diskPath);
        Install<EFI_PCI_IO_PROTOCOL>(controller, c);
        Install<EFI_DISK_INFO_PROTOCOL>(disk, c);
        return disk;
    }
};

TEST_F(PortNames, EachControllerHasItsOwnWiring) {
    const DevicePath sata = DevicePath{}.AppendNode(SataNode{}), ide = DevicePath{}.AppendNode(AtapiNode{}),
                     nvme = DevicePath{}.Append(DeviceNode{DeviceNodeKind::Nvme, {}});
    const std::tuple<PciNode, uint32_t, uint32_t, DevicePath, std::optional<uint16_t>> cases[] = {
        {{1, 0}, 0x43B81022, 2, sata, 4},  {{1, 0}, 0x43B51022, 4, sata, 2},  {{1, 0}, 0x43B51022, 8, sata, {}},
        {{0, 0}, 0x79011022, 0, sata, 0},  {{0, 0}, 0x79011022, 1, sata, 4},  {{2, 0}, 0x79041022, 3, sata, 4},
        {{2, 0}, 0x29228086, 0, sata, {}}, {{0, 17}, 0x29228086, 2, sata, 2}, {{0, 17}, 0x29228086, 0, nvme, {}},
        {{5, 20}, 0, 1, ide, 5},           {{5, 20}, 0, 2, ide, {}},
    };
    for (const auto& [slot, id, channel, attachment, index] : cases)
        EXPECT_EQ(GetSataPortIndex(AddDisk(slot, id, channel, attachment)), index) << std::hex << id << ' ' << channel;
}

TEST_F(PortNames, ShortFormOptionsGetTheirDisksName) {
    static EFI_COMPONENT_NAME2_PROTOCOL names{nullptr,
                                              [](auto*, EFI_HANDLE, EFI_HANDLE child, const char*, char16_t** name) {
                                                  *name = const_cast<char16_t*>(u"Model 7  ");
                                                  return child ? EFI_SUCCESS : EFI_UNSUPPORTED;
                                              },
                                              "en-US"};
    const EFI_HANDLE controller = DevicePath::Of(disk1.handle).LocateDevice(EFI_PCI_IO_PROTOCOL::kGuid)->handle;
    void* pci = nullptr;
    gBS->OpenProtocol(controller, &EFI_PCI_IO_PROTOCOL::kGuid, &pci, InstallOnNewHandle(names), disk1.handle,
                      EFI_OPEN_PROTOCOL_BY_CHILD_CONTROLLER);
    LoadOptions({{1, kActive, u"OS", ShortForm(disk1.PathOf(u"x"))},
                 {2, kActive, u"Wiped", ShortForm(disk2.PathOf(u"x"))},
                 {3, kActive, u"Nameless", ShortForm(usb.PathOf(u"x"))}},
                {});
    Uninstall<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(disk2.partition, disk2.files);
    NameBootOptionsByPort();
    EXPECT_EQ(FindBootOption(1)->description, u"OS (SATA6G_1: Model 7)");
    EXPECT_EQ(FindBootOption(2)->description, u"Wiped (Drive not present)");
    EXPECT_EQ(FindBootOption(3)->description, u"Nameless");
    gCurrentLanguageCode = "es-ES";
    EXPECT_EQ(AppendBootOptionPortName(ShortForm(disk2.PathOf(u"x")), u"Wiped"), u"Wiped (unidad no presente)");
}

}  // namespace
