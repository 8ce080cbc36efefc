#include "engine/boot/platform/launch_hooks.h"

#include <algorithm>

#include "engine/boot/options/bbs_table.h"
#include "engine/boot/options/boot_image.h"
#include "engine/boot/options/launch.h"
#include "engine/boot/security/passwords.h"
#include "engine/signals.h"
#include "engine/values/firmware_values.h"
#include "engine/values/variables.h"
#include "uefi/base/file.h"
#include "uefi/base/format.h"
#include "uefi/base/protocols.h"
#include "uefi/base/text.h"
#include "uefi/hardware.h"
#include "uefi/protocol/block_io.h"
#include "uefi/vendor/boot_services.h"

namespace {

constexpr EFI_GUID kFastBootVariableGuid = "B540A530-6978-4DA7-91CB-7207D764D262"_guid;
constexpr uint32_t kPopupCalledMark = 0x55AA55AA;

constexpr EFI_GUID kAcpi20TableGuid = "8868E871-E4F1-11D3-BC22-0080C73C8881"_guid;
constexpr EFI_GUID kAcpi10TableGuid = "EB9D2D30-2D88-11D3-9A16-0090273FC14D"_guid;
constexpr EFI_GUID kSmbiosTableGuid = "EB9D2D31-2D88-11D3-9A16-0090273FC14D"_guid;
constexpr size_t kRsdpSize = 36;
constexpr size_t kSmbiosEntrySize = 31;
constexpr size_t kTableAlignment = 16;
constexpr char kEfiSignature[] = "IFE$";

constexpr uint32_t kSysCfgMsr = 0xC0010010;
constexpr uint64_t kFixedDramAttributes = 1 << 18 | 1 << 19;  // Enables them, and makes them writable.
constexpr uint32_t kLegacyRegionMtrrs[] = {0x26E, 0x26F, 0x26C, 0x26D};
constexpr uint64_t kReadWriteDram = 0x1818181818181818;

TablePlacement gPlacedRsdp = {};

// Sends reads and writes of E0000 to FFFFF to DRAM, or gives the range its own attributes back.
void SetLegacyRegionWritable(bool writable) {
    static uint64_t saved[std::size(kLegacyRegionMtrrs)];
    const uint64_t sysCfg = hw::ReadMsr(kSysCfgMsr);
    hw::WriteMsr(kSysCfgMsr, sysCfg | kFixedDramAttributes);
    for (size_t i = 0; i < std::size(kLegacyRegionMtrrs); ++i) {
        if (writable) saved[i] = hw::ReadMsr(kLegacyRegionMtrrs[i]);
        hw::WriteMsr(kLegacyRegionMtrrs[i], writable ? kReadWriteDram : saved[i]);
    }
    hw::WriteMsr(kSysCfgMsr, sysCfg);
}

// The name comes from outside and must stay one folder below \EFI.
std::optional<std::u16string> RequestedLoaderPath(DirectBootRequestProtocol& requests) {
    DirectBootRequest request{};
    requests.GetRequest(&request);
    if (request.requested != 1 || !requests.IsBootAllowed()) return std::nullopt;

    const std::u16string folder = Ucs2Field(BytesOf(request).subspan(offsetof(DirectBootRequest, folder)));
    const bool terminated = folder.size() * sizeof(char16_t) < sizeof request.folder;
    if (!terminated || folder.empty() || folder.find(u"..") != folder.npos ||
        folder.find_first_of(u"\\/") != folder.npos)
        return std::nullopt;
    return Format(u"EFI\\%s\\Boot\\bootmgfw.efi", folder);
}

bool IsFixedVolumeWithFile(EFI_HANDLE volume, const std::u16string& path) {
    const auto* blocks = ProtocolOn<EFI_BLOCK_IO_PROTOCOL>(volume);
    return blocks && !blocks->Media->RemovableMedia && File::OpenRoot(volume).Open(path);
}

}  // namespace

void SetBbsPopupCalled() {
    // A refused mark is reported where it is refused; the chosen entry boots all the same.
    KeepFirmwareValueAs({u"BbsPopupCalled", kFastBootVariableGuid}, kPopupCalledMark);
    BootChosenBootNowEntry();
}

void ClearLegacyRegionHook() {
    const auto setup = gPlacedRsdp.address != 0 ? ReadStoredSetup() : std::nullopt;
    if (!setup || setup->csmSupport != kCsmOn) return;
    // A legacy system must find the legacy BIOS's own root pointer, not this copy.
    SetLegacyRegionWritable(true);
    for (size_t i = 0; i < gPlacedRsdp.size; ++i) hw::WriteMmio8(gPlacedRsdp.address + i, 0);
    SetLegacyRegionWritable(false);
    gPlacedRsdp = {};
}

void DeleteLastBoot() { DeleteVariable({u"LastBoot", kFastBootVariableGuid}); }

void ExpandBootCurrentBbs() {
    const auto current = GetBbsTable() ? ReadVariableAs<uint16_t>(kBootCurrentVariable) : std::nullopt;
    const BootOptionRecord* option = current ? FindBootOption(*current) : nullptr;
    if (!option) return;
    auto* bios = LocateLegacyBios();
    for (size_t tried = 1; tried < option->members.size(); ++tried)
        bios->LegacyBoot(bios, option->devicePath.Get(), 0, nullptr);
}

EFI_STATUS ReportBootTablesHook() {
    const void* rsdp = FindConfigurationTable(kAcpi20TableGuid);
    if (!rsdp) rsdp = FindConfigurationTable(kAcpi10TableGuid);
    const auto* receiver = Locate<BootTablesReceiverProtocol>();
    if (!rsdp || !receiver) return EFI_NOT_FOUND;
    if (ReadFirmwareOnlyVariable({u"Exitflag", BootTablesReceiverProtocol::kGuid})) return EFI_SUCCESS;

    receiver->PlaceTable(rsdp, kTableAlignment, kRsdpSize, &gPlacedRsdp);
    receiver->PlaceTable(kEfiSignature, kTableAlignment, sizeof kEfiSignature, nullptr);
    if (const void* smbios = FindConfigurationTable(kSmbiosTableGuid))
        receiver->PlaceTable(smbios, kTableAlignment, kSmbiosEntrySize, nullptr);
    return EFI_SUCCESS;
}

void NotifyBeforeBootProtocol() {
    if (const auto* listener = Locate<BootNotifyProtocol>()) listener->BeforeBoot();
}

void NotifyAfterBootProtocol() {
    if (const auto* listener = Locate<BootNotifyProtocol>()) listener->AfterBoot();
}

void StartDirectOsLoader() {
    auto* requests = Locate<DirectBootRequestProtocol>();
    const auto path = requests ? RequestedLoaderPath(*requests) : std::nullopt;
    if (!path) return;
    for (const EFI_HANDLE volume : HandlesWith<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>()) {
        if (!IsFixedVolumeWithFile(volume, *path)) continue;
        BootImage loader{DevicePath::Of(volume).AppendFile(*path)};
        if (!loader.IsLoaded()) continue;
        const PasswordsOutOfReach hidden;
        SignalEngineEvent(kBeforeBootGuid);
        loader.Start();
    }
}
