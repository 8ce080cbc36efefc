#include "tests/platform/tablet.h"

#include "board/platform/pointer.h"
#include "tests/platform/display.h"
#include "tests/platform/internal.h"
#include "uefi/base/event.h"
#include "uefi/base/protocols.h"

namespace platform {
namespace {

using board::TabletReport;

struct Tablet {
    UsbDevice usb{kUsbClassHid, u"Tablet"};
    EFI_ASYNC_USB_TRANSFER_CALLBACK callback = nullptr;
    void* context = nullptr;
    TabletReport report{};
};

void SendReport() {
    Tablet& tablet = Lasting<Tablet>();
    if (!tablet.callback) Violation("no driver listens to the tablet");
    TabletReport report = tablet.report;
    tablet.report.wheel = 0;
    const RaisedTpl asInTheHostController{TPL_NOTIFY};
    tablet.callback(&report, sizeof report, tablet.context, EFI_USB_NOERROR);
}

// The middle of the pixel, so that a driver finds the same pixel however it rounds.
uint16_t ToAxis(int pixel, int pixels) {
    return static_cast<uint16_t>((2 * pixel + 1) * TabletReport::kRange / (2 * pixels));
}

}  // namespace

void PlugInTablet() {
    constexpr uint16_t kVendor = 0x0627, kProduct = 0x0001, kPacketSize = 8;
    constexpr uint8_t kInEndpoint = 0x81, kInterruptTransfers = 3, kIntervalMs = 4;
    UsbDevice& usb = Lasting<Tablet>().usb;
    usb.device.IdVendor = kVendor;
    usb.device.IdProduct = kProduct;
    usb.endpoint.EndpointAddress = kInEndpoint;
    usb.endpoint.Attributes = kInterruptTransfers;
    usb.endpoint.MaxPacketSize = kPacketSize;
    usb.endpoint.Interval = kIntervalMs;
    usb.UsbAsyncInterruptTransfer = [](auto*, uint8_t, bool start, size_t, size_t, auto callback, void* context) {
        Lasting<Tablet>().callback = start ? callback : nullptr;
        Lasting<Tablet>().context = context;
        return EFI_SUCCESS;
    };
    EFI_HANDLE handle = nullptr;
    InstallDevicePath(handle, NextUsbPort());
    Install<EFI_USB_IO_PROTOCOL>(handle, usb);
}

void MoveTabletTo(int x, int y) {
    Lasting<Tablet>().report.x = ToAxis(x, Screen().width);
    Lasting<Tablet>().report.y = ToAxis(y, Screen().height);
    SendReport();
}

void SetTabletButtons(uint8_t buttons) {
    Lasting<Tablet>().report.buttons = buttons;
    SendReport();
}

void TurnTabletWheel(int8_t notches) {
    Lasting<Tablet>().report.wheel = notches;
    SendReport();
}

}  // namespace platform
