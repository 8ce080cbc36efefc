// The USB I/O protocol: the descriptors and transfers of one interface of a USB device.
#pragma once

#include "uefi/types.h"

#pragma pack(push, 1)
// Lays out the setup packet and descriptors as they travel on the bus, and the firmware's table of
// calls that carry them. A caller can read the interface descriptor for the class and the number
// of endpoints, then fetch endpoint descriptors by index and use their addresses for interrupt
// transfers. Control transfers take the packed request and report the bus outcome in a separate
// result word.
struct EFI_USB_DEVICE_REQUEST {
    uint8_t RequestType;
    uint8_t Request;
    uint16_t Value;
    uint16_t Index;
    uint16_t Length;
};

struct EFI_USB_DEVICE_DESCRIPTOR {
    uint8_t Length;
    uint8_t DescriptorType;
    // Binary-coded decimal: 0x0200 means USB 2.0.
    uint16_t BcdUSB;
    uint8_t DeviceClass;
    uint8_t DeviceSubClass;
    uint8_t DeviceProtocol;
    uint8_t MaxPacketSize0;
    uint16_t IdVendor;
    uint16_t IdProduct;
    uint16_t BcdDevice;
    // An index for UsbGetStringDescriptor, not text; 0 means that the device has no such string.
    uint8_t StrManufacturer;
    uint8_t StrProduct;
    uint8_t StrSerialNumber;
    uint8_t NumConfigurations;
};

struct EFI_USB_INTERFACE_DESCRIPTOR {
    uint8_t Length;
    uint8_t DescriptorType;
    uint8_t InterfaceNumber;
    uint8_t AlternateSetting;
    uint8_t NumEndpoints;
    uint8_t InterfaceClass;
    uint8_t InterfaceSubClass;
    uint8_t InterfaceProtocol;
    uint8_t Interface;
};

struct EFI_USB_ENDPOINT_DESCRIPTOR {
    uint8_t Length;
    uint8_t DescriptorType;
    // Bit 7 gives the direction, set for input, and the low four bits the number: 0x81 is input
    // endpoint 1.
    uint8_t EndpointAddress;
    uint8_t Attributes;
    uint16_t MaxPacketSize;
    uint8_t Interval;
};
#pragma pack(pop)
static_assert(sizeof(EFI_USB_DEVICE_DESCRIPTOR) == 18);
static_assert(sizeof(EFI_USB_INTERFACE_DESCRIPTOR) == 9);
// Interval ends at byte 7; without the packing, the alignment of MaxPacketSize would round the
// size up to 8.
static_assert(sizeof(EFI_USB_ENDPOINT_DESCRIPTOR) == 7);

constexpr uint8_t kUsbClassHid = 0x03;
constexpr uint8_t kUsbClassMassStorage = 0x08;
constexpr uint8_t kUsbClassHub = 0x09;

constexpr uint32_t EFI_USB_NOERROR = 0;

enum EFI_USB_DATA_DIRECTION : uint32_t { EfiUsbDataIn, EfiUsbDataOut, EfiUsbNoData };

using EFI_ASYNC_USB_TRANSFER_CALLBACK = EFI_STATUS (*)(void* data, size_t size, void* context, uint32_t result);

struct EFI_USB_IO_PROTOCOL {
    static constexpr EFI_GUID kGuid = "2B2F68D6-0CD2-44CF-8E8B-BBA20B1B5B75"_guid;

    EFI_STATUS(*UsbControlTransfer)
    (EFI_USB_IO_PROTOCOL* self, EFI_USB_DEVICE_REQUEST* request, EFI_USB_DATA_DIRECTION direction, uint32_t timeoutMs,
     void* data, size_t size, uint32_t* result);
    void* UsbBulkTransfer;
    // With isNewTransfer false, the call ends the endpoint's running transfer instead of starting
    // one.
    EFI_STATUS(*UsbAsyncInterruptTransfer)
    (EFI_USB_IO_PROTOCOL* self, uint8_t endpoint, bool isNewTransfer, size_t intervalMs, size_t size,
     EFI_ASYNC_USB_TRANSFER_CALLBACK callback, void* context);
    // The size goes in as the buffer's room and comes back as the bytes transferred.
    EFI_STATUS(*UsbSyncInterruptTransfer)
    (EFI_USB_IO_PROTOCOL* self, uint8_t endpoint, void* data, size_t* size, size_t timeoutMs, uint32_t* result);
    void* UsbIsochronousTransfer;
    void* UsbAsyncIsochronousTransfer;
    EFI_STATUS (*UsbGetDeviceDescriptor)(EFI_USB_IO_PROTOCOL* self, EFI_USB_DEVICE_DESCRIPTOR* descriptor);
    void* UsbGetConfigDescriptor;
    EFI_STATUS (*UsbGetInterfaceDescriptor)(EFI_USB_IO_PROTOCOL* self, EFI_USB_INTERFACE_DESCRIPTOR* descriptor);
    EFI_STATUS(*UsbGetEndpointDescriptor)
    (EFI_USB_IO_PROTOCOL* self, uint8_t index, EFI_USB_ENDPOINT_DESCRIPTOR* descriptor);
    // The text comes in pool memory that the caller frees.
    EFI_STATUS (*UsbGetStringDescriptor)(EFI_USB_IO_PROTOCOL* self, uint16_t language, uint8_t index, char16_t** text);
    // The table stays the device's; its size is in bytes.
    EFI_STATUS (*UsbGetSupportedLanguages)(EFI_USB_IO_PROTOCOL* self, uint16_t** table, uint16_t* tableSize);
    void* UsbPortReset;
};
// Thirteen pointers of 8 bytes: the untyped slots count too, since they keep the later functions
// at their offsets.
static_assert(sizeof(EFI_USB_IO_PROTOCOL) == 104);
