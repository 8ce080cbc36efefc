#include "engine/boot/options/disks.h"

#include <algorithm>

#include "engine/boot/options/boot_image.h"
#include "uefi/base/format.h"
#include "uefi/base/pool.h"
#include "uefi/base/protocols.h"
#include "uefi/base/text.h"
#include "uefi/protocol/block_io.h"
#include "uefi/protocol/disk_io.h"
#include "uefi/protocol/simple_file_system.h"
#include "uefi/protocol/usb_io.h"

namespace {

constexpr uint32_t kUnknownBlockSize = 0xFFFF;
constexpr DeviceNodeKind kDriveNodes[] = {DeviceNodeKind::Atapi, DeviceNodeKind::Usb, DeviceNodeKind::Sata,
                                          LegacyDriveNode::kKind};

// Followed by the serial number, which need not be terminated.
struct UsbWwidNode {
    static constexpr auto kKind = DeviceNodeKind::UsbWwid;
    uint16_t interfaceNumber;
    uint16_t vendorId;
    uint16_t productId;
};

bool IsPartition(EFI_HANDLE handle) {
    const auto* blocks = ProtocolOn<EFI_BLOCK_IO_PROTOCOL>(handle);
    return blocks && blocks->Media->LogicalPartition;
}

bool IsSamePartition(const HardDriveNode& a, const HardDriveNode& b) {
    return a.PartitionNumber == b.PartitionNumber && a.SignatureType == b.SignatureType &&
           SameBytes(a.Signature, b.Signature);
}

// All ones is the wildcard.
template <typename Field>
bool MatchesField(Field wanted, Field actual) {
    return wanted == actual || wanted == static_cast<Field>(~0u);
}

std::u16string SerialNumber(EFI_USB_IO_PROTOCOL& usb, uint8_t stringIndex) {
    uint16_t* languages = nullptr;
    uint16_t languagesSize = 0;
    Pool<char16_t> text;
    if (stringIndex == 0 || EFI_ERROR(usb.UsbGetSupportedLanguages(&usb, &languages, &languagesSize)) ||
        languagesSize == 0 || EFI_ERROR(usb.UsbGetStringDescriptor(&usb, languages[0], stringIndex, text.Out())))
        return {};
    return std::u16string{TextView(text.Get())};
}

bool MatchesUsbDevice(const DeviceNode& node, EFI_USB_IO_PROTOCOL& usb) {
    EFI_USB_DEVICE_DESCRIPTOR device{};
    if (EFI_ERROR(usb.UsbGetDeviceDescriptor(&usb, &device))) return false;

    if (const auto wanted = node.As<UsbClassNode>()) {
        return MatchesField(wanted->VendorId, device.IdVendor) && MatchesField(wanted->ProductId, device.IdProduct) &&
               MatchesField(wanted->DeviceClass, device.DeviceClass) &&
               MatchesField(wanted->DeviceSubClass, device.DeviceSubClass) &&
               MatchesField(wanted->DeviceProtocol, device.DeviceProtocol);
    }
    const auto wanted = node.As<UsbWwidNode>();
    return wanted && wanted->vendorId == device.IdVendor && wanted->productId == device.IdProduct &&
           Ucs2Field(node.data.subspan(sizeof *wanted)) == SerialNumber(usb, device.StrSerialNumber);
}

EFI_HANDLE FindFileSystemWithLoader(EFI_HANDLE disk) {
    Pool<EFI_OPEN_PROTOCOL_INFORMATION_ENTRY> users;
    size_t count = 0;
    if (EFI_ERROR(gBS->OpenProtocolInformation(disk, &EFI_DISK_IO_PROTOCOL::kGuid, users.Out(), &count)))
        return nullptr;
    for (const auto& user : std::span{users.Get(), count}) {
        const EFI_HANDLE volume = user.ControllerHandle;
        if (ProtocolOn<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(volume) &&
            BootImage{DevicePath::Of(volume).AppendFile(kRemovableMediaFile)}.IsLoaded())
            return volume;
    }
    return nullptr;
}

}  // namespace

EFI_HANDLE GetWholeDiskHandle(EFI_HANDLE handle) {
    EFI_HANDLE disk = handle;
    while (IsPartition(disk)) {
        const DevicePath path = DevicePath::Of(disk);
        if (path.Empty()) return handle;
        const auto parent = path.Subpath(0, path.Nodes().size() - 1).LocateDevice(EFI_BLOCK_IO_PROTOCOL::kGuid);
        if (!parent) return handle;
        disk = parent->handle;
    }
    return disk;
}

std::optional<uint64_t> GetDriveBytes(EFI_HANDLE handle) {
    const auto* disk = ProtocolOn<EFI_BLOCK_IO_PROTOCOL>(GetWholeDiskHandle(handle));
    if (!disk || !disk->Media->MediaPresent || disk->Media->BlockSize == kUnknownBlockSize) return std::nullopt;
    return uint64_t{disk->Media->BlockSize} * (disk->Media->LastBlock + 1);
}

std::optional<std::u16string> GetDriveSizeText(const DevicePath& path) {
    if (std::ranges::none_of(kDriveNodes, [&](DeviceNodeKind kind) { return path.Contains(kind); }))
        return std::nullopt;
    const auto device = path.LocateDevice(EFI_BLOCK_IO_PROTOCOL::kGuid);
    const auto bytes = device ? GetDriveBytes(device->handle) : std::nullopt;
    if (!bytes) return std::nullopt;
    return Format(u" (%dMB) ", *bytes / kBytesPerMegabyte);
}

std::optional<DevicePath> ExpandHardDrivePath(const DevicePath& path) {
    const auto wanted = LeadingNode<HardDriveNode>(path);
    if (!wanted) return std::nullopt;
    for (const EFI_HANDLE handle : HandlesWith<EFI_BLOCK_IO_PROTOCOL>()) {
        DevicePath full = DevicePath::Of(handle);
        if (!IsPartition(handle) || full.Empty()) continue;
        const auto partition = full.Nodes().back().As<HardDriveNode>();
        if (partition && IsSamePartition(*partition, *wanted)) return full.Append(path.Subpath(1));
    }
    return std::nullopt;
}

EFI_HANDLE FindUsbDeviceFileSystem(const DevicePath& path) {
    if (!LeadingNode<UsbClassNode>(path) && !LeadingNode<UsbWwidNode>(path)) return nullptr;
    for (const EFI_HANDLE device : HandlesWith<EFI_USB_IO_PROTOCOL>()) {
        auto* usb = ProtocolOn<EFI_USB_IO_PROTOCOL>(device);
        if (!usb || !MatchesUsbDevice(path.Nodes().front(), *usb)) continue;
        if (const EFI_HANDLE volume = FindFileSystemWithLoader(device)) return volume;
    }
    return nullptr;
}

std::u16string WithoutTrailingSpaces(std::u16string_view name) {
    return std::u16string{name.substr(0, name.find_last_not_of(u' ') + 1)};
}
