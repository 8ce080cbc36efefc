#include "board/platform/pointer.h"

#include <algorithm>
#include <array>

#include "board/platform/input_activity.h"
#include "uefi/base/bytes.h"
#include "uefi/base/event.h"
#include "uefi/base/protocols.h"
#include "uefi/protocol/usb_io.h"
#include "uefi/vendor/extended_pointer.h"

namespace board {
namespace {

constexpr uint8_t kHidNoBootProtocol = 0;  // Keyboards and mice have 1 and 2.
constexpr size_t kPollIntervalMs = 10;
constexpr size_t kQueueLength = 32;

// Reports wait here so that a click between two passes of a slow event loop is not lost.
std::array<TabletReport, kQueueLength> gQueue;
size_t gQueued = 0;
TabletReport gState{.x = TabletReport::kRange / 2, .y = TabletReport::kRange / 2};
struct {
    int32_t x, y, width, height;
} gBounds;

void Enqueue(const TabletReport& report) {
    const TabletReport& last = gQueued > 0 ? gQueue[gQueued - 1] : gState;
    const TabletReport& beforeLast = gQueued > 1 ? gQueue[gQueued - 2] : gState;
    const bool lastOnlyMoved = gQueued > 0 && last.buttons == beforeLast.buttons && last.wheel == 0;
    const bool onlyMoves = report.buttons == last.buttons && report.wheel == 0;
    if ((lastOnlyMoved && onlyMoves) || gQueued == gQueue.size()) --gQueued;
    gQueue[gQueued++] = report;
}

EFI_STATUS OnReport(void* data, size_t size, void*, uint32_t result) {
    const auto report = ReadAt<TabletReport>(ViewBytes(data, size));
    if (result != EFI_USB_NOERROR || !report) return EFI_DEVICE_ERROR;
    const RaisedTpl lock{TPL_NOTIFY};
    Enqueue(*report);
    return EFI_SUCCESS;
}

void StartIfTablet(EFI_USB_IO_PROTOCOL& usb) {
    EFI_USB_INTERFACE_DESCRIPTOR interface {};
    EFI_USB_ENDPOINT_DESCRIPTOR endpoint{};
    if (EFI_ERROR(usb.UsbGetInterfaceDescriptor(&usb, &interface))) return;
    if (interface.InterfaceClass != kUsbClassHid || interface.InterfaceProtocol != kHidNoBootProtocol) return;
    if (EFI_ERROR(usb.UsbGetEndpointDescriptor(&usb, 0, &endpoint))) return;
    usb.UsbAsyncInterruptTransfer(&usb, endpoint.EndpointAddress, true, kPollIntervalMs, endpoint.MaxPacketSize,
                                  OnReport, nullptr);
}

EFI_STATUS Refresh(ExtendedPointerProtocol*) {
    const RaisedTpl lock{TPL_NOTIFY};
    if (gState.wheel != 0) {
        // Two steps in a row would look like no change.
        gState.wheel = 0;
    } else if (gQueued > 0) {
        gState = gQueue.front();
        std::copy(gQueue.begin() + 1, gQueue.begin() + gQueued--, gQueue.begin());
        NoteInputTaken();
    }
    return EFI_SUCCESS;
}

EFI_STATUS DropReports(ExtendedPointerProtocol*) {
    const RaisedTpl lock{TPL_NOTIFY};
    if (gQueued > 0) gState = gQueue[gQueued - 1];
    gState.wheel = 0;
    gQueued = 0;
    return EFI_SUCCESS;
}

EFI_STATUS GetPosition(ExtendedPointerProtocol*, int32_t* x, int32_t* y, int32_t* z) {
    *x = gBounds.x + gState.x * gBounds.width / TabletReport::kRange;
    *y = gBounds.y + gState.y * gBounds.height / TabletReport::kRange;
    if (z) *z = 0;
    return EFI_SUCCESS;
}

PointerEventCode CurrentEvent() {
    if (gState.buttons & TabletReport::kPrimary) return PointerEventCode::Primary;
    if (gState.buttons & TabletReport::kSecondary) return PointerEventCode::Secondary;
    if (gState.buttons & TabletReport::kThird) return PointerEventCode::Third;
    if (gState.wheel != 0) return gState.wheel > 0 ? PointerEventCode::WheelUp : PointerEventCode::WheelDown;
    return PointerEventCode::None;
}

// The device draws no cursor of its own, so pausing, stopping and changing modes only forget what is still queued.
ExtendedPointerProtocol gPointer{
    .Refresh = Refresh,
    .SetBounds =
        [](ExtendedPointerProtocol*, int32_t x, int32_t y, int32_t width, int32_t height) {
            gBounds = {x, y, width, height};
            return EFI_SUCCESS;
        },
    .Resume = DropReports,
    .Pause = DropReports,
    .GetPosition = GetPosition,
    .SetMode = [](ExtendedPointerProtocol* self, uint32_t) { return DropReports(self); },
    .GetEvent =
        [](ExtendedPointerProtocol*, PointerEventCode* code) {
            *code = CurrentEvent();
            return EFI_SUCCESS;
        },
    .Stop = DropReports,
    .SetCursor = [](ExtendedPointerProtocol*, uint32_t) { return EFI_SUCCESS; },
    .IsBusy = [](ExtendedPointerProtocol*) { return gState.buttons != 0; },
    .RunPass = [](void*) { return EFI_SUCCESS; },
};

}  // namespace

void InstallPointer() {
    for (EFI_HANDLE handle : HandlesWith<EFI_USB_IO_PROTOCOL>())
        StartIfTablet(*ProtocolOn<EFI_USB_IO_PROTOCOL>(handle));
    InstallOnNewHandle(gPointer);
}

}  // namespace board
