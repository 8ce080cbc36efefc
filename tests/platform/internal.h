// What the parts of the in-process firmware share among themselves. Tests do not include this.
#pragma once

#include <chrono>
#include <string>
#include <string_view>
#include <utility>

#include "uefi/base/bytes.h"
#include "uefi/base/device_path.h"
#include "uefi/protocol/usb_io.h"
#include "uefi/system_table.h"

namespace platform {

/// The one instance of a part's state. It is never destroyed: the driver's globals use services as the process ends.
template <typename State>
State& Lasting() {
    static State& state = *new State{};
    return state;
}

/// Ends the test over something that real firmware would answer with a crash or a hang.
[[noreturn]] void Violation(const std::string& what);

EFI_TPL TaskPriority();
void RequireTplAtMost(EFI_TPL limit, const char* service);
void SignalDueTimers();

/// Called whenever virtual time has passed; this is where the firmware's thread hands over to the test.
void OnTimePassed();
/// Parks the firmware's thread for good. Returns when the test itself made the call.
void OnReset(EFI_RESET_TYPE type);
[[noreturn]] void OnHalt();

/// The answer of every service that fills a caller's buffer or names the size that it needs.
EFI_STATUS CopyOut(ByteView value, size_t* size, void* buffer);

template <typename Text>
ByteView BytesWithTerminator(const Text& text) {
    return ViewBytes(text.c_str(), (text.size() + 1) * sizeof text[0]);
}

bool IsHandle(EFI_HANDLE handle);
void ForgetNotifyRegistrations(EFI_EVENT event);
/// Installs a copy that lasts.
void InstallDevicePath(EFI_HANDLE& handle, const DevicePath& path);
void RemoveHandle(EFI_HANDLE handle);

DevicePath PciPath(PciNode slot);

enum class PciController : uint8_t { Usb, Sata };
/// Adds the controller's handle on first use.
DevicePath PathOf(PciController controller);

/// One interface of a USB device, without transfers.
struct UsbDevice : EFI_USB_IO_PROTOCOL {
    UsbDevice(uint8_t interfaceClass, std::u16string productName);

    EFI_USB_DEVICE_DESCRIPTOR device;
    EFI_USB_INTERFACE_DESCRIPTOR interface;
    EFI_USB_ENDPOINT_DESCRIPTOR endpoint;
    std::u16string product;
};
DevicePath NextUsbPort();

bool HasWideGlyph(char16_t character);
/// The form packages of all package lists.
std::vector<ByteView> FormPackages();
void FillDisplay(uint8_t consoleColor);

void SetUpMemory();
void SetUpEvents();
void SetUpHandles();
void SetUpImages();
void SetUpClock();
void SetUpVariables();
void SetUpDisplay();
void SetUpConsole();
void SetUpKeyboard();
void SetUpHiiDatabase();
void SetUpHiiFont();
void SetUpConfigRouting();
void SetUpTextServices();
void SetUpVolumes();
void SetUpReports();

}  // namespace platform
