/*
 * Runs the boot flow on a simulated machine and checks where it ends: a started disk image, the
 * setup screen or a return to its caller. The fixture stores the timeout and starts the flow;
 * tests then let simulated time pass and read the machine's state, the started images and the
 * variables. Further tests cover what surrounds the flow: the board's error prompt, dialogs handed
 * to an extension, the hook before a reset, the loading of the driver and the string functions.
 */
#include "engine/boot_flow.h"

#include <gmock/gmock.h>

#include "board/main.h"
#include "driver/main.h"
#include "engine/boot/options/boot_options.h"
#include "engine/boot/security/passwords.h"
#include "engine/forms/browser.h"
#include "engine/hii_strings.h"
#include "engine/hooks.h"
#include "engine/post_services.h"
#include "engine/values/variables.h"
#include "tests/engine/form_driver.h"
#include "uefi/base/protocols.h"
#include "uefi/vendor/drive_feature_target.h"
#include "uefi/vendor/post_error.h"

using namespace std::chrono_literals;
using State = platform::Machine::State;

namespace {

class BootFlowTest : public EngineTest {
protected:
    // The timeout is stored before the machine starts, so the flow finds it from its first step.
    // status is assigned only when RunBootFlow returns; until the machine reports State::Returned
    // it still holds its initial EFI_SUCCESS.
    void Run(uint16_t timeout) {
        WriteSetupVariable(VariableIndex::kTimeout, BytesOf(timeout));
        machine.Start([&] { status = RunBootFlow(); });
    }

    static std::vector<uint16_t> Order() { return ElementsOf<uint16_t>(*ReadVariable(u"BootOrder")); }
    bool EntersSetup() {
        return machine.RunUntil([] { return gPostStatus == PostStatus::InSetup; }, 5s);
    }

    EFI_STATUS status = EFI_SUCCESS;
};

}  // namespace

TEST_F(BootFlowTest, BootsTheFirstOptionWhenTheTimeIsUpAndCreatesTheEnginesVariable) {
    // Without the variable in storage or in the reloaded cache, the last expectation can hold only
    // if the flow itself wrote it.
    DeleteVariable({EngineVariable::kName, EngineVariable::kGuid});
    LoadVariableCache();
    Run(4);
    // With a timeout of 4 the flow is still waiting after 3.5 s and has booted after 5.5 s in all,
    // so the wait ended between the two.
    EXPECT_EQ(machine.RunToEnd(3500ms), State::Running);
    EXPECT_EQ(machine.RunToEnd(2s), State::Halted);
    EXPECT_EQ(platform::StartedImages().back(), "disk 1");
    EXPECT_TRUE(ReadVariableAs<EngineVariable>({EngineVariable::kName, EngineVariable::kGuid}));
}

TEST_F(BootFlowTest, AnEndlessWaitEndsOnlyWithAKey) {
    // In UEFI a timeout of 0xFFFF means to wait for a key without a limit.
    Run(0xFFFF);
    EXPECT_EQ(machine.RunToEnd(30s), State::Running);
    machine.Press(platform::keys::kDelete);
    EXPECT_TRUE(EntersSetup());
}

TEST_F(BootFlowTest, BootNextGoesFirstAndOnlyOnce) {
    // The second entry of BootOrder is disk 2, which can start ahead of disk 1 only through
    // BootNext. The flow must delete the variable, or the next boot would choose disk 2 again.
    WriteVariableAs(u"BootNext", kStoredVariable, Order()[1]);
    Run(0);
    EXPECT_EQ(machine.RunToEnd(1s), State::Halted);
    EXPECT_EQ(platform::StartedImages().back(), "disk 2");
    EXPECT_FALSE(VariableExists(u"BootNext"));
}

TEST_F(BootFlowTest, SetupOpensWhenNothingBoots) {
    platform::RefuseImage("disk 1", EFI_LOAD_ERROR);
    platform::RefuseImage("disk 2", EFI_LOAD_ERROR);
    // A timeout of 0 leaves no time for a key, so setup can be reached only because both boot
    // options failed.
    Run(0);
    EXPECT_TRUE(EntersSetup());
}

TEST_F(BootFlowTest, ASetupKeyCancelsAFastBoot) {
    WriteVariableAs({kBootFlowName, kBootFlowGuid}, kBootTimeVariable, BootFlowRequest::FastBoot);
    // The pending setup request has to win over the stored fast boot. The flow then returns
    // instead of starting a disk, resets the stored request to Normal so that it does not come
    // back, and brings the nesting count down to 0 again.
    gEnterSetupRequest = true;
    Run(3);
    EXPECT_EQ(machine.RunToEnd(), State::Returned);
    EXPECT_EQ(status, EFI_UNSUPPORTED);
    EXPECT_EQ(ReadStoredBootFlow(), BootFlowRequest::Normal);
    EXPECT_EQ(gBootFlowNesting, 0u);
}

TEST_F(BootFlowTest, AUserGetsNeitherSetupNorTheBootMenu) {
    gAccessLevel = AccessLevel::User;
    // A count of 1 stands for an outer flow that is still running. The refused call has to leave
    // that count as it found it.
    gBootFlowNesting = 1;
    EXPECT_EQ(RunBootFlow(), EFI_UNSUPPORTED);
    EXPECT_EQ(gBootFlowNesting, 1u);

    // The setting stays the same for both key presses, so the access level alone decides whether
    // the hot key asks for setup.
    WriteSetupVariable(VariableIndex::kEngineVariable, Bytes(sizeof(EngineVariable), 1));
    OnBootMenuHotKey();
    EXPECT_FALSE(gEnterSetupRequest);
    gAccessLevel = AccessLevel::Administrator;
    OnBootMenuHotKey();
    EXPECT_TRUE(gEnterSetupRequest);
}

TEST_F(BootFlowTest, TheBoardsErrorPromptCanAskForSetup) {
    // errors is static so that the lambda in Collect can name it without a capture, as a plain
    // function pointer needs.
    static PostErrorStateProtocol errors{.Prompt = [](uint8_t*) { return PostErrorStateProtocol::kEnterSetup; },
                                         .Collect = [] { errors.errorFound = 1; }};
    static PostErrorCheckProtocol check{[](auto*) { return EFI_SUCCESS; }};
    InstallOnNewHandle(errors);
    InstallOnNewHandle(check);
    const VariableId flag{kCmosFailFlagName, kCmosFailFlagGuid};
    // Only the second byte is cleared afterwards. The 7 in the first byte shows that the flow
    // writes back the rest of the variable unchanged.
    WriteVariable(flag, kStoredVariable, Bytes{7, 1});
    Run(0);

    EXPECT_TRUE(EntersSetup());
    EXPECT_EQ(ReadVariable(flag), (Bytes{7, 0}));
}

TEST_F(BootFlowTest, DialogsGoToTheExtensionOnceThereIsOne) {
    EXPECT_EQ(gPostServices.StartProgressBar(0, 0, 100, 10, 0), EFI_INVALID_PARAMETER);
    static void* strings = nullptr;
    static SetupExtensionProtocol extension{.ShowInputForm = [](auto...) { return EFI_TIMEOUT; },
                                            .Attach = [](auto...) {},
                                            .ExchangeContextItem =
                                                [](SetupContextItem item, bool, void* first, void*) {
                                                    // Keeps the handle that the engine passes over, to
                                                    // compare it with gEngineHiiHandle below.
                                                    if (item == SetupContextItem::HiiHandle) strings = first;
                                                    return EFI_SUCCESS;
                                                }};
    InstallOnNewHandle(extension);

    EXPECT_EQ(gPostServices.ShowInputForm(nullptr, 0, nullptr, 0, nullptr), EFI_TIMEOUT);
    EXPECT_EQ(strings, gEngineHiiHandle);
    // The extension fills in no selection menu, so the service has to report EFI_NOT_READY instead
    // of calling through a null pointer.
    EXPECT_EQ(gPostServices.ShowSelectionMenu(nullptr, 0, 0, nullptr, 0, nullptr), EFI_NOT_READY);
}

TEST_F(BootFlowTest, BeforeAResetUnlockedDrivesForgetTheirSettings) {
    static std::vector<DriveFeatureDevice*> told;
    // unlocked points to locked, so the hook reaches both drives from the one target. They differ
    // only in bit 2 of identify entry 128: 0x06 has it set and 0x02 does not. Only the drive
    // without it may be told.
    DriveFeatureDevice locked{}, unlocked{&locked, {}};
    locked.identify[78] = unlocked.identify[78] = 0x40;
    locked.identify[128] = 0x06;
    unlocked.identify[128] = 0x02;
    DriveFeatureTargetProtocol target{&unlocked, [](auto* drive, auto*) { return told.push_back(drive), EFI_SUCCESS; }};
    InstallOnNewHandle(target);

    InvokeHook(HookId::BeforeReset);
    EXPECT_THAT(told, testing::ElementsAre(&unlocked));
    EXPECT_EQ(platform::PortOutput(0x73).back(), '\xFD');
}

TEST_F(BoardTest, TheEngineReplacesAnEarlierFormBrowser) {
    // Installed before LoadDriver, which is why this test uses BoardTest and loads the driver
    // itself. Afterwards a single browser may be left, the engine's own.
    EFI_FORM_BROWSER2_PROTOCOL other{};
    InstallOnNewHandle(other);
    LoadDriver();
    EXPECT_EQ(HandlesWith<EFI_FORM_BROWSER2_PROTOCOL>().size(), 1u);
    EXPECT_EQ(Locate<EFI_FORM_BROWSER2_PROTOCOL>(), &gFormBrowser);
}

TEST_F(BoardTest, ADriverWithoutItsSetupDataLeavesNothingBehind) {
    const Bytes strings = platform::PackageList(FormDriver::kGuid, {platform::StringPackage("en-US", {u"English"})});
    // Counted before the image runs, so an equal count afterwards shows that the failed start
    // removed each handle it had added.
    const size_t handles = EveryHandle().size();
    EXPECT_TRUE(EFI_ERROR(platform::RunImage(platform::HostImage("setup", strings))));
    EXPECT_EQ(EveryHandle().size(), handles);
    EXPECT_EQ(gEngineHiiHandle, nullptr);
}

using StringsTest = EngineTest;

TEST_F(StringsTest, StringsFallBackToEnglishAndAreSetInEveryLanguage) {
    gLanguages = {{"ko-KR", u""}, {"en-US", u""}, {"fr-CA", u""}};
    const auto handle = platform::AddPackages(
        {platform::StringPackage("en-US", {u"one", u"ab\r\ncdef"}), platform::StringPackage("fr-FR", {u"un"})});
    // There is no fr-CA text, so the French of fr-FR is taken; de-DE has no relative here and gets
    // English. An unknown token gives no string at all, not an empty one.
    EXPECT_EQ(GetHiiString(handle, 1, "fr-CA"), u"un");
    EXPECT_EQ(GetHiiString(handle, 1, "de-DE"), u"one");
    EXPECT_EQ(GetHiiString(handle, 9), std::nullopt);
    // The longest line counts, not the whole text: "ab" has 2 columns and "cdef" has 4.
    EXPECT_EQ(GetStringMaxLineColumns(handle, 2), 4u);

    const std::u16string text(300, u'x');
    // Token 0 asks for a new string, and the token returned must then lead to the text in both
    // language packages.
    const uint16_t token = SetStringAllLanguages(handle, 0, text);
    EXPECT_EQ(GetHiiString(handle, token, "en-US"), text);
    EXPECT_EQ(GetHiiString(handle, token, "fr-FR"), text);

    // Passing no text changes nothing, in one language or in all of them: both old texts can still
    // be read below.
    EXPECT_EQ(SetHiiString(handle, 1, "en-US", std::nullopt), kNoToken);
    UpdateStringAllLanguages(handle, 1);
    EXPECT_EQ(GetHiiString(handle, 1, "en-US"), u"one");
    EXPECT_EQ(GetHiiString(handle, 1, "fr-FR"), u"un");
}
