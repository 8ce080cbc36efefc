#include "engine/boot/options/port_names.h"

#include <algorithm>

#include "engine/boot/options/boot_options.h"
#include "engine/boot/options/disks.h"
#include "engine/devices.h"
#include "engine/hii_strings.h"
#include "uefi/base/format.h"
#include "uefi/base/protocols.h"
#include "uefi/protocol/block_io.h"
#include "uefi/protocol/disk_info.h"
#include "uefi/protocol/pci_io.h"
#include "uefi/protocol/simple_file_system.h"

namespace {

constexpr size_t kLongestDiskName = 99;
constexpr uint16_t kM2PortIndex = 4;

constexpr uint32_t kIdeModePorts = 6;
constexpr uint8_t kSecondIdeFunction = 5;
constexpr uint32_t kSecondIdeFirstPort = 4;

// The chipset's controller, and the connector that each of its channels is wired to.
constexpr PciNode kChipsetSlot = {.Function = 1, .Device = 0};
constexpr uint32_t kChipsetIds[] = {0x43B51022, 0x43B61022, 0x43B71022, 0x43B81022, 0x43C81022};
constexpr uint16_t kChipsetPortNumbers[] = {1, 2, 5, 6, 3, 4, 7, 8};

// The processor's own controllers, whose channels are wired straight but for the one of the M.2 socket.
struct ProcessorController {
    PciNode slot;
    bool anyDeviceId;
    uint32_t m2Channel;
};

constexpr ProcessorController kProcessorControllers[] = {
    {.slot = {.Function = 0, .Device = 0x11}, .anyDeviceId = true, .m2Channel = 1},
    {.slot = {.Function = 2, .Device = 0}, .anyDeviceId = false, .m2Channel = 3},
    {.slot = {.Function = 0, .Device = 0}, .anyDeviceId = false, .m2Channel = 1},
};
constexpr uint16_t kProcessorDeviceIds[] = {0x7901, 0x7904};

bool IsSameSlot(PciNode a, PciNode b) { return a.Device == b.Device && a.Function == b.Function; }

std::optional<uint32_t> ReadControllerId(const DevicePath& disk) {
    const auto controller = disk.LocateDevice(EFI_PCI_IO_PROTOCOL::kGuid);
    auto* pci = controller ? ProtocolOn<EFI_PCI_IO_PROTOCOL>(controller->handle) : nullptr;
    uint32_t id = 0;
    if (!pci || EFI_ERROR(pci->Pci.Read(pci, EfiPciIoWidthUint32, 0, 1, &id))) return std::nullopt;
    return id;
}

std::optional<uint16_t> AhciPortIndex(PciNode slot, uint32_t pciId, uint32_t channel) {
    if (IsSameSlot(slot, kChipsetSlot) && std::ranges::count(kChipsetIds, pciId) != 0) {
        if (channel >= std::size(kChipsetPortNumbers)) return std::nullopt;
        return kChipsetPortNumbers[channel] - 1;
    }
    const bool knownId = std::ranges::count(kProcessorDeviceIds, pciId >> 16) != 0;
    for (const ProcessorController& controller : kProcessorControllers) {
        if (IsSameSlot(slot, controller.slot) && (controller.anyDeviceId || knownId))
            return channel == controller.m2Channel ? kM2PortIndex : channel;
    }
    return std::nullopt;
}

std::optional<std::u16string> AskParentsForName(EFI_HANDLE disk) {
    const DevicePath path = DevicePath::Of(disk);
    for (size_t nodes = path.Nodes().size(); nodes > 1; --nodes) {
        const auto parent = path.Subpath(0, nodes - 1).LocateDevice(EFI_DEVICE_PATH_PROTOCOL::kGuid);
        if (auto name = parent ? GetControllerName(parent->handle, disk) : std::nullopt) return name;
    }
    return std::nullopt;
}

}  // namespace

void NameBootOptionsByPort() {
    for (BootOptionRecord& option : gBootOptions) {
        if (auto labelled = AppendBootOptionPortName(option.devicePath, option.description))
            option.description = std::move(*labelled);
    }
}

std::optional<std::u16string> AppendBootOptionPortName(const DevicePath& path, const std::u16string& description) {
    const auto full = ExpandHardDrivePath(path);
    if (!full) return std::nullopt;
    if (!full->LocateDevice(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid))
        return Format(EngineText(Str::DriveNotPresent), description);

    const auto partition = full->LocateDevice(EFI_BLOCK_IO_PROTOCOL::kGuid);
    if (!partition) return std::nullopt;
    const EFI_HANDLE disk = GetWholeDiskHandle(partition->handle);
    if (disk == partition->handle) return std::nullopt;

    const std::u16string name = GetDiskName(disk);
    const auto label = GetDiskPortLabel(disk);
    if (!label) return name.empty() ? description : Format(u"%s (%s)", description, name);
    return Format(u"%s (%s%s)", description, *label, name);
}

std::u16string SataPortLabel(size_t index) {
    return index == kM2PortIndex ? std::u16string{u"M.2: "} : Format(u"SATA6G_%d: ", index + 1);
}

std::optional<std::u16string> GetDiskPortLabel(EFI_HANDLE disk) {
    const auto port = GetSataPortIndex(disk);
    return port ? std::optional{SataPortLabel(*port)} : std::nullopt;
}

std::u16string GetDiskName(EFI_HANDLE disk) {
    auto name = GetControllerName(disk);
    if (!name) name = AskParentsForName(disk);
    return WithoutTrailingSpaces(name.value_or(u"").substr(0, kLongestDiskName));
}

std::optional<uint16_t> GetSataPortIndex(EFI_HANDLE disk) {
    const DevicePath path = DevicePath::Of(disk);
    std::optional<PciNode> slot;
    std::optional<DeviceNodeKind> attachment;
    for (const DeviceNode& node : path.Nodes()) {
        if (const auto pci = node.As<PciNode>()) slot = pci;
        if (node.Type() == MESSAGING_DEVICE_PATH) attachment = node.kind;
    }

    auto* info = ProtocolOn<EFI_DISK_INFO_PROTOCOL>(disk);
    uint32_t channel = 0, device = 0;
    if (!slot || !info || EFI_ERROR(info->WhichIde(info, &channel, &device)) || attachment == DeviceNodeKind::Nvme)
        return std::nullopt;
    if (attachment == DeviceNodeKind::Atapi) {
        const uint64_t index =
            channel + uint64_t{2} * device + (slot->Function == kSecondIdeFunction ? kSecondIdeFirstPort : 0);
        return index < kIdeModePorts ? std::optional<uint16_t>{index} : std::nullopt;
    }
    const auto pciId = ReadControllerId(path);
    return pciId ? AhciPortIndex(*slot, *pciId, channel) : std::nullopt;
}
