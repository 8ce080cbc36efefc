#include "board/platform/boot_manager.h"

#include <algorithm>
#include <map>

#include "uefi/base/ata_identity.h"
#include "uefi/base/device_path.h"
#include "uefi/base/file.h"
#include "uefi/base/format.h"
#include "uefi/base/pool.h"
#include "uefi/base/protocols.h"
#include "uefi/base/report.h"
#include "uefi/base/text.h"
#include "uefi/base/variable.h"
#include "uefi/protocol/disk_info.h"
#include "uefi/protocol/usb_io.h"
#include "uefi/vendor/default_orders.h"

namespace board {
namespace {

constexpr char16_t kLoaderFile[] = u"\\EFI\\BOOT\\BOOTX64.EFI";
constexpr uint32_t kOptionActive = 0x01;
constexpr size_t kKeyOptionNumberOffset = 8;
constexpr VariableId kBootOrder{u"BootOrder"};

constexpr uint16_t kUsbEnglish = 0x0409;

using Order = std::vector<uint16_t>;
/// The path of each option by its number; empty for a malformed one.
using Options = std::map<uint16_t, DevicePath>;

std::u16string NumberedName(std::u16string_view prefix, uint16_t number) { return Format(u"%s%04X", prefix, number); }

std::map<uint16_t, Bytes> ReadNumbered(std::u16string_view prefix) {
    std::map<uint16_t, Bytes> values;
    for (const auto& [name, guid] : ListVariables()) {
        if (guid != EFI_GLOBAL_VARIABLE || !name.starts_with(prefix)) continue;
        const auto number = static_cast<uint16_t>(ParseUnsigned(name.substr(prefix.size()), 16).value_or(0));
        if (name == NumberedName(prefix, number)) values[number] = ReadVariable(name).value_or(Bytes{});
    }
    return values;
}

Options ReadOptions() {
    Options options;
    for (const auto& [number, value] : ReadNumbered(u"Boot")) {
        ByteReader in{value};
        in.Skip(sizeof kOptionActive);
        const size_t pathSize = in.U16();
        in.Ucs2();
        options[number] = DevicePath::Parse(in.Bytes(pathSize)).value_or(DevicePath{});
    }
    return options;
}

void RemoveStockOptions(Options& options, Order& order) {
    const auto keys = ReadNumbered(u"Key");
    std::erase_if(options, [&](const auto& option) {
        if (!option.second.Contains(DeviceNodeKind::FirmwareVolume)) return false;
        for (const auto& [number, key] : keys) {
            if (ReadAt<uint16_t>(key, kKeyOptionNumberOffset) == option.first) {
                DeleteVariable(NumberedName(u"Key", number));
            }
        }
        DeleteVariable(NumberedName(u"Boot", option.first));
        std::erase(order, option.first);
        return true;
    });
}

template <typename Protocol>
Protocol* ProtocolAlong(const DevicePath& path) {
    const auto device = path.LocateDevice(Protocol::kGuid);
    return device ? ProtocolOn<Protocol>(device->handle) : nullptr;
}

std::u16string UsbProductName(EFI_USB_IO_PROTOCOL& usb) {
    EFI_USB_DEVICE_DESCRIPTOR device{};
    Pool<char16_t> name;
    if (!EFI_ERROR(usb.UsbGetDeviceDescriptor(&usb, &device))) {
        usb.UsbGetStringDescriptor(&usb, kUsbEnglish, device.StrProduct, name.Out());
    }
    return std::u16string{TextView(name.Get())};
}

std::u16string DriveName(const DevicePath& path) {
    std::u16string name;
    if (auto* usb = ProtocolAlong<EFI_USB_IO_PROTOCOL>(path)) {
        name = UsbProductName(*usb);
    } else if (auto* disk = ProtocolAlong<EFI_DISK_INFO_PROTOCOL>(path)) {
        name = AtaModelName(*disk);
    }
    return name.empty() ? u"UEFI OS" : name;
}

/// The loaders of all volumes, those on fixed disks first.
std::vector<DevicePath> FindLoaders() {
    std::vector<DevicePath> fixed, removable;
    for (EFI_HANDLE volume : HandlesWith<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>()) {
        if (!File::OpenRoot(volume).Open(kLoaderFile)) continue;
        DevicePath path = DevicePath::Of(volume);
        (path.Contains(DeviceNodeKind::Usb) ? removable : fixed).push_back(path.AppendFile(kLoaderFile));
    }
    fixed.insert(fixed.end(), removable.begin(), removable.end());
    return fixed;
}

uint16_t AddOption(Options& options, const DevicePath& path) {
    uint16_t number = 0;
    while (options.contains(number)) ++number;
    ByteWriter option;
    option.U32(kOptionActive).U16(static_cast<uint16_t>(path.View().size())).Ucs2(DriveName(path)).Append(path.View());
    WriteVariable(NumberedName(u"Boot", number), kStoredVariable, option.View());
    options[number] = path;
    return number;
}

}  // namespace

std::u16string AtaModelName(EFI_DISK_INFO_PROTOCOL& disk) {
    const auto identity = AtaIdentity::Of(disk);
    return identity ? ToUcs2(identity->Model()) : std::u16string{};
}

void HideOwnVolume() {
    for (EFI_HANDLE volume : HandlesWith<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>()) {
        if (DevicePath::Of(volume).Contains(DeviceNodeKind::MediaVendor)) {
            Uninstall(volume, *ProtocolOn<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(volume));
        }
    }
}

void RefreshBootOptions() {
    const Order stored = ElementsOf<uint16_t>(ReadVariable(kBootOrder).value_or(Bytes{}));
    Order order = stored;
    Options options = ReadOptions();
    RemoveStockOptions(options, order);

    Order defaultOrder;
    for (const DevicePath& loader : FindLoaders()) {
        const auto known = std::ranges::find(options, loader, &Options::value_type::second);
        if (known != options.end()) {
            defaultOrder.push_back(known->first);
        } else {
            defaultOrder.push_back(AddOption(options, loader));
            std::erase(order, defaultOrder.back());
            order.push_back(defaultOrder.back());
        }
    }
    for (const uint16_t number : order) {
        if (std::ranges::count(defaultOrder, number) == 0) defaultOrder.push_back(number);
    }
    if (order != stored) WriteVariable(kBootOrder, kStoredVariable, BytesOfElements(order));
    // Without it, loading defaults keeps the current order, never one that the operating system chose.
    if (const EFI_STATUS status = WriteFirmwareOnlyVariable(kDefaultBootOrderVariable, BytesOfElements(defaultOrder));
        EFI_ERROR(status)) {
        ReportDebugText(Format("the default boot order could not be published (%r)\n", status));
    }
}

}  // namespace board
