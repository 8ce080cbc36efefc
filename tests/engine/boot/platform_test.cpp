#include <bearssl.h>

#include "board/chipset/simulation.h"
#include "engine/boot/platform/launch_hooks.h"
#include "engine/boot/platform/setup_hooks.h"
#include "engine/boot/platform/setup_service.h"
#include "engine/boot/security/secure_boot.h"
#include "engine/boot/security/tpm_defaults.h"
#include "engine/forms/records.h"
#include "engine/hii_strings.h"
#include "engine/post_services.h"
#include "engine/signals.h"
#include "engine/startup.h"
#include "engine/values/changes.h"
#include "tests/engine/boot/boot_fixture.h"
#include "tests/support/paths.h"
#include "uefi/base/pool.h"
#include "uefi/base/protocols.h"
#include "uefi/base/text.h"
#include "uefi/vendor/boot_services.h"
#include "uefi/vendor/default_orders.h"
#include "uefi/vendor/platform_state.h"

using testing::ElementsAre;

namespace {

constexpr EFI_GUID kDatabaseGuid = "D719B2CB-3D3A-4596-A3BC-DAD00E67656F"_guid;
constexpr EFI_GUID kX509 = "A5C059A1-94E4-4AA7-87B5-AB155C2BF072"_guid;
constexpr VariableId kSecureVarPresent{u"SecureVarPresent", kSetupFormSetGuid};

struct PlatformHooks : BootTest {
    PlatformHooks() { LoadDriver(); }

    static SetupVariable& EditedSetup() {
        return *reinterpret_cast<SetupVariable*>(FindSetupVariable(kSetupVariableName, kSetupVariableGuid).data());
    }

    static void StoreCsmSupport(uint8_t value) {
        EditedSetup().csmSupport = value;
        WriteSetupVariable(VariableIndex::kSetup, CopyCacheEntry(VariableIndex::kSetup));
    }
};

Bytes SignatureList(const Bytes& key, size_t copies = 1, uint32_t headerSize = 0, const EFI_GUID& type = kX509) {
    const auto signatureSize = static_cast<uint32_t>(sizeof(EFI_GUID) + key.size());
    ByteWriter list;
    list.Guid(type).U32(static_cast<uint32_t>(28 + copies * signatureSize)).U32(headerSize).U32(signatureSize);
    for (size_t i = 0; i < copies; ++i) list.Guid({}).Append(key);
    return list.Take();
}

Bytes operator+(const Bytes& a, const Bytes& b) { return ByteWriter{}.Append(a).Append(b).Take(); }

TEST(SignatureLists, AreCountedOrRefused) {
    const Bytes key(32, 7), list = SignatureList(key, 2);
    EXPECT_EQ(CountSignatureListEntries(list + SignatureList(key)), 3u);
    EXPECT_EQ(CountSignatureListEntries(list + Bytes(10)), 2u);
    for (const Bytes& bad : {Bytes{}, Bytes(list.begin(), list.end() - 1), list + SignatureList(key, 1, 4),
                             SignatureList(key, 1, 0, kDatabaseGuid), SignatureList({}), SignatureList(key, 3000)})
        EXPECT_EQ(CountSignatureListEntries(bad), std::nullopt);
}

TEST_F(PlatformHooks, EachKeyDatabaseGetsItsState) {
    static SecureBootHookProtocol hasher{{},
                                         [](auto*, const EFI_GUID*, const uint8_t* data, size_t size, uint8_t* digest) {
                                             br_sha256_context sha;
                                             br_sha256_init(&sha);
                                             br_sha256_update(&sha, data, size);
                                             br_sha256_out(&sha, digest);
                                             return EFI_SUCCESS;
                                         }};
    InstallOnNewHandle(hasher);
    const Bytes factory = SignatureList(Bytes(40, 1)), own = SignatureList(Bytes(40, 2));
    const auto development = [](const std::string& name) {
        return SignatureList(ReadHostFile(SourcePath("tests/data/development_" + name + "_key.der")));
    };
    const std::pair<VariableId, Bytes> variables[] = {
        {{u"dbt", kDatabaseGuid}, own},          {u"dbtDefault", factory},
        {{u"dbr", kDatabaseGuid}, factory},      {u"dbrDefault", factory},
        {{u"db", kDatabaseGuid}, own + factory}, {u"dbDefault", factory},
        {u"KEK", own + development("signing")},  {u"PK", development("platform")},
    };
    for (const auto& [id, value] : variables) WriteVariable(id, kStoredVariable, value);
    EXPECT_EQ(SyncSecureBootSetup(), EFI_SUCCESS);
    EXPECT_EQ(ReadVariable(kSecureVarPresent), (Bytes{0, 1, 2, 3, 4, 4}));

    DeleteVariable(kSecureVarPresent);
    WriteVariable(u"KEK", kStoredVariable, Bytes(50));
    EXPECT_EQ(SyncSecureBootSetup(), EFI_SECURITY_VIOLATION);
    EXPECT_FALSE(VariableExists(kSecureVarPresent));
}

TEST_F(PlatformHooks, ASaveBringsTheCsmInLineWithSecureBoot) {
    const auto supportAfterSave = [](uint8_t launch, uint8_t secureBoot) {
        CheckVideoForCsm();
        EditedSetup().csmLaunch = launch;
        FindSetupVariable(u"SecureBootSetup", kSetupFormSetGuid)[0] = secureBoot;
        SignalEngineEvent(kSetupSaveSignalGuid);
        return EditedSetup().csmSupport;
    };
    StoreCsmSupport(kCsmOff);
    EXPECT_EQ(supportAfterSave(0, 1), kCsmOff);
    EXPECT_TRUE(VariableExists(kDefaultBootOrderVariable));
    EXPECT_EQ(supportAfterSave(kCsmOff, 0), kCsmOff);
    EXPECT_EQ(supportAfterSave(0, 0), kCsmOn);
    EXPECT_FALSE(VariableExists(kDefaultBootOrderVariable));
    WriteVariableAs({u"ForceCsmEnable", kSetupVariableGuid}, kBootTimeVariable, uint8_t{0});
    EXPECT_EQ(supportAfterSave(0, 1), kCsmOn);

    CheckVideoForCsm();
    gVariableCache[VariableIndex::kSetup] = Bytes(100);
    SignalEngineEvent(kSetupSaveSignalGuid);
    EXPECT_EQ(gVariableCache[VariableIndex::kSetup], Bytes(100));
}

TEST_F(PlatformHooks, TheTpmGivesItsQuestionsTheirDefaults) {
    static TpmInfoProtocol tpm{.settings = {}, .supportedPcrBanks = 0x16};
    for (uint8_t i = 0; i < sizeof tpm.settings; ++i) tpm.settings[i] = 100 + i;
    InstallOnNewHandle(tpm);
    WriteVariable({u"PCRBitmap", "70FFF0FF-A543-45B9-8BE3-1BDB90412080"_guid}, kBootTimeVariable, Bytes(20, 0x12));
    WriteVariableNumber(VariableIndex::kSetup, 13, 1, 9);
    EditedSetup().discreteTpm = 1;
    ApplyTpmSetupDefaults();
    EXPECT_THAT(BytesOf(EditedSetup()).subspan(9, 29),
                ElementsAre(104, 109, 110, 111, 9, 112, 113, 108, 103, 1, 114, 119, 0, 0, 0, 0, 123, 0, 0, 0, 2, 0, 0,
                            0x10, 0, 2, 4, 0, 1));
}

TEST_F(PlatformHooks, TheRootPointerIsPlacedForUefiAndTakenAwayForALegacyBoot) {
    constexpr uint64_t kPlace = 0xE0040;
    constexpr uint32_t kMtrr = 0x26C;
    static std::vector<size_t> sizes;
    static BootTablesReceiverProtocol receiver{nullptr,
                                               [](const void*, size_t, size_t size, TablePlacement* placement) {
                                                   sizes.push_back(size);
                                                   if (placement) *placement = {kPlace, size};
                                                   return EFI_SUCCESS;
                                               }};
    static uint8_t table[36];
    InstallOnNewHandle(receiver);
    EXPECT_EQ(ReportBootTablesHook(), EFI_NOT_FOUND);
    for (const EFI_GUID& guid :
         {"EB9D2D30-2D88-11D3-9A16-0090273FC14D"_guid, "EB9D2D31-2D88-11D3-9A16-0090273FC14D"_guid})
        gBS->InstallConfigurationTable(&guid, table);
    ReportBootTablesHook();
    WriteVariableAs({u"Exitflag", BootTablesReceiverProtocol::kGuid}, kBootTimeVariable, uint8_t{1});
    ReportBootTablesHook();
    EXPECT_THAT(sizes, ElementsAre(36, 5, 31));

    hw::WriteMsr(kMtrr, 0x0505);
    StoreCsmSupport(kCsmOn);
    ClearLegacyRegionHook();
    EXPECT_EQ(hw::ReadMmio8(kPlace + 35), 0);
    EXPECT_NE(hw::ReadMmio8(kPlace + 36), 0);
    EXPECT_EQ(hw::ReadMsr(kMtrr), 0x0505u);
    EXPECT_EQ(hw::ReadMsr(0xC0010010), 0u);
}

TEST_F(PlatformHooks, TheDirectLoaderStaysInItsFolderOnAFixedDisk) {
    static std::u16string folder;
    static DirectBootRequestProtocol requests{nullptr, [] {}, [] { return true; },
                                              [](DirectBootRequest* request) {
                                                  request->requested = 1;
                                                  StoreUcs2Field(MutableBytesOf(*request).subspan(1), folder);
                                              }};
    InstallOnNewHandle(requests);
    const std::u16string unterminated(64, u'x');
    AddLoader("direct");
    for (const std::u16string name : {u"OS\\Old", u"OS", unterminated.c_str()})
        disk1.files.AddFile(u"EFI\\" + name + u"\\Boot\\bootmgfw.efi", platform::HostImage("direct"));
    usb.files.AddFile(u"EFI\\OS\\Boot\\bootmgfw.efi", platform::HostImage("direct"));
    disk2.files.AddFile(u"EFI\\OS\\Boot\\bootmgfw.efi", Bytes(10));

    for (const char16_t* name : {u"OS\\Old", u"OS\\..\\OS", unterminated.c_str(), u"OS"}) {
        EXPECT_TRUE(Started().empty());
        folder = name;
        StartDirectOsLoader();
    }
    EXPECT_THAT(Started(), ElementsAre("direct"));
}

TEST_F(PlatformHooks, TheTabsHangBelowTheRootAndTheProcessorIsRecognised) {
    ASSERT_EQ(BuildSetupData(), EFI_SUCCESS);
    PageRecord& tab = *FindPageByFormSet(kSetupFormSetGuid, 0x2714);
    tab.parent = 1;
    ApplyPageVisibilityTables();
    EXPECT_EQ(tab.parent, 0);
    EXPECT_TRUE(FindPageByFormSet(kSetupFormSetGuid, 0x2711)->flags & PageFlag::kTopLevel);

    gVariableList[VariableIndex::kTimeout].guid = "3A997502-647A-4C82-998E-52EF9486A247"_guid;
    board::SetExtendedProcessorInfo({.eax = 0x00810F10, .ebx = 0x20000000, .ecx = 0, .edx = 0});
    SetCpuFamilyFlag();
    SetCpuFamilyFlag2();
    EXPECT_EQ(gCpuFamilySettings, std::nullopt);
    EXPECT_EQ(gCpuFamilySettings2, CopyCacheEntry(VariableIndex::kTimeout));
    EXPECT_EQ(GetBoardVariant(), 1);
}

TEST_F(PlatformHooks, TheSetupServiceReachesTheLiveValues) {
    Watch(kSetupServiceReadyGuid, "ready");
    InstallSetupServiceProtocol();
    InstallSetupServiceProtocol();
    EXPECT_THAT(events, ElementsAre("ready", "ready"));
    const auto& service = *Locate<SetupServiceProtocol>();

    void* buffer = nullptr;
    size_t size = 0;
    SetupVariableTables tables{};
    EXPECT_EQ(service.FindSetupVariable(u"Setup", &kDatabaseGuid, &buffer, &size), EFI_NOT_FOUND);
    ASSERT_EQ(service.FindSetupVariable(u"Setup", &kSetupVariableGuid, &buffer, &size), EFI_SUCCESS);
    ASSERT_EQ(service.GetVariableTables(&tables), EFI_SUCCESS);
    EXPECT_EQ(tables.currentValues[0].buffer, buffer);
    const auto* list = static_cast<const uint32_t*>(tables.variableList);
    EXPECT_EQ(reinterpret_cast<const VariableRecord*>(list + list[1 + VariableIndex::kBootOrder] / 4)->Name(),
              u"BootOrder");

    static_cast<SetupVariable*>(buffer)->tuningMode = 9;
    ASSERT_EQ(service.WriteSetupVariable(0, buffer, size), EFI_SUCCESS);
    EXPECT_EQ(
        Pool { static_cast<SetupVariable*>(service.ReadSetupVariable(0, &size)) } -> tuningMode, 9);

    const HiiMessageRequest request{0, 1,
                                    platform::AddPackages({platform::StringPackage("en-US", {u"Title", u"Sure?"})}), 2};
    uint8_t answer = 0;
    machine.Start([&] { answer = service.ShowHiiMessageBox(&request, static_cast<uint8_t>(MessageBoxType::YesNo)); });
    ASSERT_TRUE(machine.RunUntilShown(u"Sure?"));
    machine.Press(platform::keys::kEsc);
    EXPECT_EQ(answer, 1);

    ShutdownEngine();
    EXPECT_EQ(service.FindSetupVariable(u"Setup", &kSetupVariableGuid, &buffer, &size), EFI_NOT_FOUND);
}

}  // namespace
