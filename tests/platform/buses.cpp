// The PCI controllers and the USB devices that drives and the tablet hang on.
#include <map>

#include "tests/platform/internal.h"
#include "uefi/base/pool.h"
#include "uefi/base/protocols.h"
#include "uefi/protocol/pci_io.h"

namespace platform {
namespace {

constexpr size_t kConfigSpaceSize = 256;
// The class code takes the three bytes 9 to 11 of the configuration space, lowest byte first:
// 0x010601 is stored as 01 06 01.
constexpr size_t kClassCodeOffset = 9;
constexpr uint16_t kEnglish = 0x0409;
enum UsbString : uint8_t { kManufacturerString = 1, kProductString };

// Derives from the protocol, so the callbacks can cast the self pointer back to the whole function
// and reach its slot and registers.
struct PciFunction : EFI_PCI_IO_PROTOCOL {
    PciNode slot;
    uint8_t config[kConfigSpaceSize];
    EFI_HANDLE handle;
};

struct Buses {
    // The installed protocols point into these entries. A map keeps its entries in place when
    // another controller is added, which a vector would not.
    std::map<PciController, PciFunction> controllers;
    uint8_t usbPortsInUse = 0;
    uint16_t usbLanguages[1] = {kEnglish};
};

EFI_STATUS ReadConfig(EFI_PCI_IO_PROTOCOL* self, EFI_PCI_IO_PROTOCOL_WIDTH width, uint32_t offset, size_t count,
                      void* buffer) {
    // The width is the power of two of the unit's size: two units of width 2 are 2 << 2 = 8 bytes.
    // A range that leaves the 256 bytes gives EFI_UNSUPPORTED.
    size_t size = count << width;
    const auto bytes = Slice(ByteView{static_cast<PciFunction*>(self)->config}, offset, size);
    return bytes ? CopyOut(*bytes, &size, buffer) : EFI_UNSUPPORTED;
}

EFI_STATUS GetLocation(EFI_PCI_IO_PROTOCOL* self, size_t* segment, size_t* bus, size_t* device, size_t* function) {
    *segment = *bus = 0;
    *device = static_cast<PciFunction*>(self)->slot.Device;
    *function = static_cast<PciFunction*>(self)->slot.Function;
    return EFI_SUCCESS;
}

EFI_STATUS GetStringDescriptor(EFI_USB_IO_PROTOCOL* self, uint16_t language, uint8_t index, char16_t** text) {
    // The text is a pool copy that passes to the caller, who has to free it.
    if (language != kEnglish || (index != kManufacturerString && index != kProductString)) return EFI_NOT_FOUND;
    *text = PoolCopy(index == kProductString ? static_cast<UsbDevice*>(self)->product : u"Generic").Release();
    return *text ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

}  // namespace

DevicePath PciPath(PciNode slot) {
    return DevicePath{}.AppendNode(AcpiNode{AcpiNode::kPciRootHid, 0}).AppendNode(slot);
}

// Builds the controller on the first request, which a null handle marks, and afterwards returns
// the path of that same handle. The device path is installed first and fills the handle in, so
// that PCI I/O then joins it.
DevicePath PathOf(PciController controller) {
    constexpr uint32_t kXhciClass = 0x0C0330, kAhciClass = 0x010601;
    constexpr PciNode kUsbSlot{0, 0x03}, kSataSlot{0, 0x11};
    PciFunction& function = Lasting<Buses>().controllers[controller];
    if (!function.handle) {
        const bool usb = controller == PciController::Usb;
        function.slot = usb ? kUsbSlot : kSataSlot;
        WriteAt(function.config, kClassCodeOffset, usb ? kXhciClass : kAhciClass);
        function.Pci.Read = ReadConfig;
        function.GetLocation = GetLocation;
        InstallDevicePath(function.handle, PciPath(function.slot));
        Install<EFI_PCI_IO_PROTOCOL>(function.handle, function);
    }
    return DevicePath::Of(function.handle);
}

// The first device gets port 0, the next one port 1. No port is given back here.
DevicePath NextUsbPort() { return PathOf(PciController::Usb).AppendNode(UsbNode{Lasting<Buses>().usbPortsInUse++, 0}); }

// The protocol part starts zeroed, so a function that is not assigned below stays null.
UsbDevice::UsbDevice(uint8_t interfaceClass, std::u16string productName) : EFI_USB_IO_PROTOCOL{}, device{}, interface {
}, endpoint{}, product(std::move(productName)) {
    device.Length = sizeof device;
    device.StrManufacturer = kManufacturerString;
    device.StrProduct = kProductString;
    interface.Length = sizeof interface;
    interface.InterfaceClass = interfaceClass;
    interface.NumEndpoints = 1;
    endpoint.Length = sizeof endpoint;

    // Only requests without a data stage succeed.
    UsbControlTransfer = [](auto*, auto*, auto, uint32_t, void*, size_t size, uint32_t* result) {
        *result = EFI_USB_NOERROR;
        return size == 0 ? EFI_SUCCESS : EFI_DEVICE_ERROR;
    };
    UsbGetDeviceDescriptor = [](auto* self, EFI_USB_DEVICE_DESCRIPTOR* descriptor) {
        *descriptor = static_cast<UsbDevice*>(self)->device;
        return EFI_SUCCESS;
    };
    UsbGetInterfaceDescriptor = [](auto* self, EFI_USB_INTERFACE_DESCRIPTOR* descriptor) {
        *descriptor = static_cast<UsbDevice*>(self)->interface;
        return EFI_SUCCESS;
    };
    UsbGetEndpointDescriptor = [](auto* self, uint8_t index, EFI_USB_ENDPOINT_DESCRIPTOR* descriptor) {
        // One endpoint is announced, so index 0 is the only valid one.
        if (index != 0) return EFI_NOT_FOUND;
        *descriptor = static_cast<UsbDevice*>(self)->endpoint;
        return EFI_SUCCESS;
    };
    UsbGetStringDescriptor = GetStringDescriptor;
    // The table is shared and not a copy, so the caller must not free it. Its size is in bytes, 2
    // for one language.
    UsbGetSupportedLanguages = [](auto*, uint16_t** table, uint16_t* size) {
        *table = Lasting<Buses>().usbLanguages;
        *size = sizeof Buses::usbLanguages;
        return EFI_SUCCESS;
    };
}

}  // namespace platform
