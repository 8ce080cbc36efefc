#include "engine/boot/platform/setup_hooks.h"

#include "engine/boot/platform/setup_service.h"
#include "engine/forms/records.h"
#include "engine/signals.h"
#include "engine/values/variables.h"
#include "uefi/base/event.h"
#include "uefi/base/protocols.h"
#include "uefi/base/variable.h"
#include "uefi/hardware.h"
#include "uefi/vendor/boot_services.h"
#include "uefi/vendor/default_orders.h"
#include "uefi/vendor/platform_state.h"

std::optional<Bytes> gCpuFamilySettings;
std::optional<Bytes> gCpuFamilySettings2;

namespace {

constexpr VariableId kUpdateCount{u"SetUpdateCountVar", "81C76078-BFDE-4368-9790-570914C01A65"_guid};

constexpr EFI_GUID kProcessorSettingsGuid = "3A997502-647A-4C82-998E-52EF9486A247"_guid;
constexpr uint32_t kExtendedProcessorInfoLeaf = 0x80000001;
constexpr uint32_t kFamilyMask = 0x0FFF0F00;  // Family, extended family and extended model.
constexpr uint32_t kFirstFamily = 0x00800F00;
constexpr uint32_t kSecondFamily = 0x00810F00;
constexpr uint32_t kPackageMask = 0xF0000000;
constexpr uint32_t kBoardPackage = 0x20000000;

bool gPageVisibilityApplied = false;

constexpr PageMatch kPagesBelowRoot[] = {
    {kSetupFormSetGuid, 0x2713}, {kSetupFormSetGuid, 0x2714}, {kSetupFormSetGuid, 0x2719},
    {kSetupFormSetGuid, 0x271A}, {kSetupFormSetGuid, 0x271D}, {kSetupFormSetGuid, 0x271F},
    {kSetupFormSetGuid, 0x2721}, {kSetupFormSetGuid, 0x2722}, {},
};

constexpr PageMatch kTopLevelPages[] = {
    {kSetupFormSetGuid, 0x2711},
    {kSetupFormSetGuid, 0x2723},
    {"941BC855-BF7E-4FCB-882F-7AEAD15C9D47"_guid, 0},
    {},
};

uint8_t gCsmSupportAtEntry = kCsmOn;
bool gCsmForced = false;
Event gSaveWatch;

void ChooseCsmAutomatically(SetupVariable& setup) {
    constexpr uint8_t kUefiAndLegacyDevices = 0, kLegacyRomsFirst = 5, kLegacyVideoRom = 2;
    const bool secureBoot = ReadAt<uint8_t>(FindSetupVariable(u"SecureBootSetup", kSetupFormSetGuid)) == 1;
    setup.csmSupport = secureBoot && !gCsmForced ? kCsmOff : kCsmOn;
    setup.csmBootDevices = kUefiAndLegacyDevices;
    setup.csmNetworkRoms = setup.csmStorageRoms = setup.csmOtherPciRoms = kLegacyRomsFirst;
    setup.csmVideoRoms = kLegacyVideoRom;
}

void SyncCsmSettings(EFI_EVENT, void*) {
    gSaveWatch.Close();
    const MutableByteView edited = FindSetupVariable(kSetupVariableName, kSetupVariableGuid);
    auto setup = ReadAt<SetupVariable>(edited);
    if (!setup) return;

    if (setup->csmLaunch != 0) {
        setup->csmSupport = setup->csmLaunch;
    } else {
        ChooseCsmAutomatically(*setup);
    }
    WriteAt(edited, 0, *setup);
    // Default orders made without the CSM know nothing of the legacy devices.
    if (gCsmSupportAtEntry == kCsmOff && setup->csmSupport == kCsmOn) {
        DeleteVariable(kDefaultBootOrderVariable);
        DeleteVariable(kDefaultLegacyDevOrderVariable);
    }
}

std::optional<Bytes> CopyProcessorSettings() {
    for (uint32_t index = 0; index < gVariableList.size(); ++index) {
        if (gVariableList[index].guid == kProcessorSettingsGuid) return CopyCacheEntry(index);
    }
    return std::nullopt;
}

}  // namespace

void NotifySetupEntryProtocol() {
    if (const auto* listener = Locate<DirectBootRequestProtocol>()) listener->SetupEntered();
}

bool PageMatch::Matches(const PageRecord& page) const {
    const FormSetRecord* set = GetFormSet(page);
    return page.formId == formId && (!handle || handle == page.hiiHandle) && set && set->guid == formSet;
}

std::span<const PageMatch> PageVisibilityList() {
    return gPageVisibilityApplied ? kPagesBelowRoot : std::span<const PageMatch>{};
}

void ApplyPageVisibilityTables() {
    gPageVisibilityApplied = true;
    for (PageRecord& page : gPageList) {
        for (const PageMatch& row : kPagesBelowRoot) {
            if (row.Matches(page)) page.parent = 0;
        }
        for (const PageMatch& row : kTopLevelPages) {
            if (row.Matches(page)) page.flags = (page.flags & ~PageFlag::kDriverPage) | PageFlag::kTopLevel;
        }
    }
}

void CheckVideoForCsm() {
    DeleteVariable({u"VgaNotFoundFlag", kSetupVariableGuid});
    const auto setup = ReadStoredSetup();
    gCsmSupportAtEntry = setup ? setup->csmSupport : kCsmOn;
    // A platform flag; a copy that an operating system could have written forces nothing.
    gCsmForced = ReadFirmwareOnlyVariable({u"ForceCsmEnable", kSetupVariableGuid}).has_value();
    gSaveWatch = Event::OnInstall(kSetupSaveSignalGuid, SyncCsmSettings);
}

void CountSetupUpdate() {
    WriteVariableAs(kUpdateCount, kStoredVariable, ReadVariableAs<uint32_t>(kUpdateCount).value_or(0) + 1);
}

void SetCpuFamilyFlag() {
    const hw::CpuidResult info = hw::Cpuid(kExtendedProcessorInfoLeaf);
    if ((info.eax & kFamilyMask) == kFirstFamily && (info.ebx & kPackageMask) == kBoardPackage)
        gCpuFamilySettings = CopyProcessorSettings();
}

void SetCpuFamilyFlag2() {
    if ((hw::Cpuid(kExtendedProcessorInfoLeaf).eax & kFamilyMask) == kSecondFamily)
        gCpuFamilySettings2 = CopyProcessorSettings();
}

std::optional<uint8_t> GetBoardVariant() {
    constexpr uint8_t kVariantMask = 0x0F;
    auto* board = Locate<BoardInfoProtocol>();
    uint8_t item = 0;
    if (!board || EFI_ERROR(board->GetItem(board, BoardInfoProtocol::kBoardVariantItem, &item))) return std::nullopt;
    return item & kVariantMask;
}
