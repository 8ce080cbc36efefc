#include "frontend/board_info/storage_ports.h"

#include <array>
#include <optional>

#include "engine/boot/options/disks.h"
#include "engine/boot/options/port_names.h"
#include "frontend/board_info/board_info.h"
#include "frontend/board_info/pci_config.h"
#include "uefi/base/ata_identity.h"
#include "uefi/base/device_path.h"
#include "uefi/base/format.h"
#include "uefi/base/protocols.h"
#include "uefi/protocol/pci_io.h"
#include "uefi/vendor/board_information.h"

namespace {

constexpr size_t kM2Port = 4;

constexpr uint32_t kPciId = 0x00;
constexpr uint32_t kPciClassCode = 0x08;
constexpr uint32_t kPciSubClass = 0x0A;
constexpr uint32_t kPciSecondaryBus = 0x19;
constexpr uint8_t kIdeSubClass = 0x01;
constexpr uint32_t kAddOnClasses[] = {0x0106, 0x0108};  // AHCI and NVM Express.
constexpr uint8_t kSecondIdeFunction = 5;

struct CpuFamily {
    uint32_t signature;
    PciFunction chipsetLink;
    PciFunction sataRoute;                   // The CPU's SATA controller, or the bridge in front of it.
    std::optional<uint8_t> bridgedFunction;  // Of the controller behind that bridge.
    uint32_t m2Channel;
};

constexpr uint32_t kProcessorInfoLeaf = 0x80000001;
constexpr uint32_t kSignatureMask = 0x0FFF0F00;
constexpr uint32_t kDesktopPackage = 2;
constexpr CpuFamily kCpuFamilies[] = {
    {0x660F00, {0, 2, 4}, {0, 17, 0}, std::nullopt, 1},
    {0x800F00, {0, 1, 3}, {0, 8, 1}, 2, 3},
    {0x810F00, {0, 1, 2}, {0, 8, 2}, 0, 1},
};

constexpr uint32_t kChipsetIds[] = {0x43B01022, 0x43B11022, 0x43B21022, 0x43B31022, 0x43C61022};
constexpr uint32_t kChipsetSataIds[] = {0x43B51022, 0x43B61022, 0x43B71022, 0x43B81022, 0x43C81022, 0x43BD1022};
constexpr uint8_t kChipsetSataFunction = 1;
constexpr uint8_t kRootPortsPerDevice = 5;
constexpr size_t kPortOfChipsetChannel[] = {0, 1, 4, 5, 2, 3, 6, 7};

// The disk on each port; its line says "N/A" in the language of the moment when there is none.
std::array<std::optional<std::u16string>, kStoragePortCount> gPortTexts;

bool IsOneOf(uint32_t value, std::span<const uint32_t> values) {
    for (const uint32_t candidate : values) {
        if (candidate == value) return true;
    }
    return false;
}

std::u16string SataLabel(size_t port) { return Format(u"SATA6G_%d: ", port + 1); }
std::u16string PortLabel(size_t port) { return SataPortLabel(port); }

std::u16string PortText(const std::u16string& label, const std::u16string& value) {
    return kLabelColour + label + kValueColour + value;
}

std::u16string DiskText(size_t port, const AtaIdentity& identity) {
    constexpr uint64_t kTenthOfGigabyte = 100 * kBytesPerMegabyte;
    if (identity.IsAtapi()) return PortText(SataLabel(port), Format(u"%a ATAPI", identity.Model()));
    const uint64_t tenths = identity.Capacity() / kTenthOfGigabyte;
    return PortText(PortLabel(port), Format(u"%a (%d.%dGB)", identity.Model(), tenths / 10, tenths % 10));
}

const CpuFamily* FindCpuFamily() {
    const hw::CpuidResult info = hw::Cpuid(kProcessorInfoLeaf);
    for (const CpuFamily& family : kCpuFamilies) {
        if ((info.eax & kSignatureMask) == family.signature && info.ebx >> 28 == kDesktopPackage) return &family;
    }
    return nullptr;
}

PciFunction Behind(PciFunction bridge, uint8_t function) { return {bridge.Read8(kPciSecondaryBus), 0, function}; }

std::optional<PciFunction> FindChipsetSataController() {
    const auto* info = Locate<StorageInfoProtocol>();
    if (!info || !info->chipset || !IsOneOf(info->chipset->pciId, kChipsetIds)) return std::nullopt;
    const uint8_t index = info->chipset->rootPortIndex;
    if (index >= 2 * kRootPortsPerDevice) return std::nullopt;
    const PciFunction rootPort{0, static_cast<uint8_t>(2 - index / kRootPortsPerDevice),
                               static_cast<uint8_t>(1 + index % kRootPortsPerDevice)};
    return Behind(rootPort, kChipsetSataFunction);
}

bool IsAddOnStorageController(const DevicePath& path) {
    const auto match = path.LocateDevice(EFI_PCI_IO_PROTOCOL::kGuid);
    auto* pci = match ? ProtocolOn<EFI_PCI_IO_PROTOCOL>(match->handle) : nullptr;
    size_t segment = 0, bus = 0, device = 0, function = 0;
    if (!pci || EFI_ERROR(pci->GetLocation(pci, &segment, &bus, &device, &function))) return false;

    const PciFunction controller{static_cast<uint8_t>(bus), static_cast<uint8_t>(device),
                                 static_cast<uint8_t>(function)};
    const bool inChipsetPlace = device == 0 && function == kChipsetSataFunction;
    if (inChipsetPlace && IsOneOf(controller.Read32(kPciId), kChipsetSataIds)) return false;
    return IsOneOf(controller.Read32(kPciClassCode) >> 16, kAddOnClasses);
}

std::optional<size_t> FindPort(EFI_DISK_INFO_PROTOCOL& disk, const CpuFamily& family, PciFunction route,
                               PciFunction controller) {
    uint32_t channel = 0, device = 0;
    if (EFI_ERROR(disk.WhichIde(&disk, &channel, &device))) return std::nullopt;

    if (controller.Read8(kPciSubClass) == kIdeSubClass) {
        const size_t position = device + size_t{2} * channel;
        const size_t port = position == 1 || position == 2 ? 3 - position : position;
        return route.function == kSecondIdeFunction ? port + 4 : port;
    }
    if (route != family.chipsetLink) return channel == family.m2Channel ? kM2Port : channel;
    if (channel >= std::size(kPortOfChipsetChannel)) return std::nullopt;
    return kPortOfChipsetChannel[channel];
}

// False when the chipset cannot be made out, which ends the search.
bool ListDisk(EFI_HANDLE handle, const CpuFamily& family) {
    const DevicePath path = DevicePath::Of(handle);
    const auto firstNode = path.Find<PciNode>();
    auto* disk = ProtocolOn<EFI_DISK_INFO_PROTOCOL>(handle);
    if (!firstNode || !disk) return true;

    const PciFunction route{0, firstNode->Device, firstNode->Function};
    std::optional<PciFunction> controller;
    if (route == family.sataRoute) {
        controller = family.bridgedFunction ? Behind(route, *family.bridgedFunction) : route;
    } else if (route == family.chipsetLink && !IsAddOnStorageController(path)) {
        controller = FindChipsetSataController();
        if (!controller) return false;
    } else {
        return true;
    }

    const auto port = FindPort(*disk, family, route, *controller);
    if (!port || *port >= kStoragePortCount) return true;
    if (const auto identity = AtaIdentity::Of(*disk)) gPortTexts[*port] = DiskText(*port, *identity);
    return true;
}

}  // namespace

void BuildStorageList() {
    gPortTexts = {};

    const CpuFamily* family = FindCpuFamily();
    if (!family) return;
    for (EFI_HANDLE handle : HandlesWith<EFI_DISK_INFO_PROTOCOL>()) {
        if (!ListDisk(handle, *family)) return;
    }
}

std::u16string GetStorageText(size_t port) { return gPortTexts[port].value_or(PortText(PortLabel(port), NoReading())); }
