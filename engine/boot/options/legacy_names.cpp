#include "engine/boot/options/legacy_names.h"

#include "engine/boot/options/disks.h"
#include "engine/hii_strings.h"
#include "uefi/base/format.h"
#include "uefi/base/protocols.h"
#include "uefi/hardware.h"
#include "uefi/protocol/block_io.h"
#include "uefi/protocol/usb_io.h"

namespace {

constexpr size_t kLongestName = 50;
constexpr uint8_t kUsbClassPhysical = 0x05;
constexpr auto kIscsiNode = DeviceNodeKind{0x0313};

// A number in a node's data.
struct NodeField {
    size_t offset = 0;
    size_t width = 0;

    uint64_t In(const DeviceNode& node) const {
        return LoadLittleEndian(Slice(node.data, offset, width).value_or(ByteView{}));
    }
};

struct NodeName {
    DeviceNodeKind kind;
    Str format;
    NodeField first = {};
    NodeField second = {};
};

constexpr NodeName kNodeNames[] = {
    {DeviceNodeKind::Scsi, Str::ScsiDevice, {0, 2}, {2, 2}},                   // Target, unit
    {DeviceNodeKind::FibreChannel, Str::FibreChannelDevice, {4, 8}, {12, 8}},  // World-wide name, unit
    {DeviceNodeKind::Ieee1394, Str::Ieee1394Device},
    {DeviceNodeKind::Usb, Str::UsbPortDevice, {0, 1}},             // Parent port
    {DeviceNodeKind::I2o, Str::I2oDevice, {0, 4}},                 // Target
    {DeviceNodeKind::InfiniBand, Str::InfiniBandDevice, {36, 8}},  // Device id
    {DeviceNodeKind::MessagingVendor, Str::VendorDevice},
    {DeviceNodeKind::Ipv4, Str::Ipv4Device, {8, 2}},               // Local port
    {DeviceNodeKind::Ipv6, Str::Ipv6Device, {32, 2}},              // Local port
    {DeviceNodeKind::Uart, Str::UartDevice, {4, 8}},               // Baud rate
    {DeviceNodeKind::LogicalUnit, Str::UsbLogicalDevice, {0, 1}},  // Unit
    {DeviceNodeKind::Sata, Str::SataPortDevice, {0, 2}},           // Controller port
    {kIscsiNode, Str::IscsiDevice, {4, 8}},                        // Unit
};

// Entry 0 of the BBS table is the floppy; a master and a slave of each controller follow.
bool IsSerialAta(size_t bbsIndex, std::span<const HDD_INFO> drives) {
    constexpr size_t kSataCapabilitiesWord = 76;
    constexpr uint16_t kNotReported = 0xFFFF, kSataSpeeds = 0x0006;
    if (bbsIndex == 0 || (bbsIndex - 1) / 2 >= drives.size()) return false;
    const uint16_t word = drives[(bbsIndex - 1) / 2].IdentifyDrive[(bbsIndex - 1) % 2][kSataCapabilitiesWord];
    return word != kNotReported && (word & kSataSpeeds);
}

std::optional<std::u16string> AtapiName(const AtapiNode& node, bool serial) {
    constexpr Str kPositions[] = {Str::PrimaryMaster, Str::PrimarySlave, Str::SecondaryMaster, Str::SecondarySlave};
    const size_t position = node.PrimarySecondary * 2 + node.SlaveMaster;
    if (serial) return Format(EngineText(Str::SataPosition), position);
    return position < std::size(kPositions) ? std::optional{EngineText(kPositions[position])} : std::nullopt;
}

std::u16string UsbClassName(uint8_t deviceClass) {
    const Str format = deviceClass == kUsbClassPhysical      ? Str::UsbPhysicalDevice
                       : deviceClass == kUsbClassMassStorage ? Str::UsbMassStorageDevice
                                                             : Str::UsbClassDevice;
    return Format(EngineText(format), deviceClass);
}

std::optional<std::u16string> NameOf(const DeviceNode& node, bool serialAta) {
    if (const auto atapi = node.As<AtapiNode>()) return AtapiName(*atapi, serialAta);
    if (const auto mac = node.As<MacAddressNode>()) return MacName(*mac);
    if (const auto usb = node.As<UsbClassNode>()) return UsbClassName(usb->DeviceClass);
    for (const auto& [kind, format, first, second] : kNodeNames) {
        if (kind == node.kind) return Format(EngineText(format), first.In(node), second.In(node));
    }
    return std::nullopt;
}

std::u16string DeviceTypeName(BbsDeviceType type) {
    switch (type) {
        case BbsDeviceType::Floppy: return EngineText(Str::BbsFloppy);
        case BbsDeviceType::HardDisk: return EngineText(Str::BbsHardDisk);
        case BbsDeviceType::CdRom: return EngineText(Str::BbsCdRom);
        case BbsDeviceType::Usb: return EngineText(Str::BbsUsb);
        case BbsDeviceType::EmbeddedNetwork: return EngineText(Str::BbsNetwork);
        case BbsDeviceType::Bev: return EngineText(Str::BbsBev);
        default: return EngineText(Str::UnknownDevice);
    }
}

std::u16string ReadRealModeText(uint64_t address) {
    std::u16string text;
    while (text.size() < kLongestName) {
        const uint8_t character = hw::ReadMmio8(address + text.size());
        if (character == 0) break;
        text += character;
    }
    return text;
}

DevicePath FindLegacyDrivePath(const BBS_TABLE& entry) {
    for (const EFI_HANDLE handle : HandlesWith<EFI_BLOCK_IO_PROTOCOL>()) {
        DevicePath path = DevicePath::Of(handle);
        const auto drive = path.Find<LegacyDriveNode>();
        if (drive && drive->bus == entry.Bus && drive->device == entry.Device && drive->function == entry.Function &&
            drive->driveNumber == entry.AssignedDriveNumber)
            return path;
    }
    return {};
}

}  // namespace

std::u16string BuildLegacyMemberName(const BbsTable& table, size_t bbsIndex) {
    const BBS_TABLE& entry = table.entries[bbsIndex];
    DevicePath path = table.PathOf(bbsIndex);

    std::u16string name;
    if (const uint64_t description = entry.DescStringSegment * uint64_t{16} + entry.DescStringOffset) {
        name = ReadRealModeText(description);
    } else {
        name = Format(u"%s %s",
                      BuildDevicePathBootName(path, bbsIndex, table.drives).value_or(EngineText(Str::UnknownDevice)),
                      DeviceTypeName(entry.DeviceType));
    }
    if (path.Empty() && entry.DeviceType != BbsDeviceType::CdRom) path = FindLegacyDrivePath(entry);
    if (const auto size = GetDriveSizeText(path)) name = Format(u"%s %s ", WithoutTrailingSpaces(name), *size);
    return name.substr(0, kLongestName);
}

std::optional<std::u16string> BuildDevicePathBootName(const DevicePath& path, size_t bbsIndex,
                                                      std::span<const HDD_INFO> drives) {
    std::optional<std::u16string> last;
    for (const DeviceNode& node : path.Nodes()) {
        if (const auto name = NameOf(node, IsSerialAta(bbsIndex, drives))) last = name->substr(0, kLongestName);
    }
    return last;
}

std::u16string MacName(const MacAddressNode& node) {
    const uint8_t* a = node.MacAddress;
    return Format(EngineText(Str::MacDevice),
                  Format("%02X:%02X:%02X:%02X:%02X:%02X", a[0], a[1], a[2], a[3], a[4], a[5]));
}
