#include "frontend/session/pointer.h"

#include "frontend/tools/hosted_window.h"
#include "gui/framework/compositor.h"
#include "gui/framework/event_loop.h"
#include "uefi/base/protocols.h"

namespace {

// The device tells its state; the event loop wants to hear of changes only.
class PointerWrapper final : public PointerDevice {
public:
    explicit PointerWrapper(ExtendedPointerProtocol& device) : device_{device}, last_{Sample()} {}

    ExtendedPointerProtocol& Device() const { return device_; }

    std::optional<PointerState> Read() override {
        const Reading now = Sample();
        const bool wheelUp = now.event == PointerEventCode::WheelUp;
        const bool wheelDown = now.event == PointerEventCode::WheelDown;
        if (std::exchange(last_, now) == now && !wheelUp && !wheelDown) return std::nullopt;
        if (RouteHostedPointer(now.x, now.y)) return PointerState{.x = now.x, .y = now.y};
        return PointerState{.x = now.x,
                            .y = now.y,
                            .primary = now.event == PointerEventCode::Primary,
                            .secondary = now.event == PointerEventCode::Secondary,
                            .third = now.event == PointerEventCode::Third,
                            .wheelUp = wheelUp,
                            .wheelDown = wheelDown};
    }

    void OnPass() override {
        if (device_.RunPass) device_.RunPass(this);
    }

    // Pausing and resuming makes the device forget its queue; what it shows then is taken as already known.
    void Forget() {
        device_.Pause(&device_);
        device_.Resume(&device_);
        last_ = Sample();
    }

private:
    struct Reading {
        int32_t x = 0;
        int32_t y = 0;
        PointerEventCode event = PointerEventCode::None;
        bool operator==(const Reading&) const = default;
    };

    Reading Sample() {
        Reading reading;
        int32_t z = 0;
        device_.Refresh(&device_);
        device_.GetPosition(&device_, &reading.x, &reading.y, &z);
        device_.GetEvent(&device_, &reading.event);
        return reading;
    }

    ExtendedPointerProtocol& device_;
    Reading last_;
};

std::optional<PointerWrapper> gPointer;

}  // namespace

ExtendedPointerProtocol* SessionPointer() { return gPointer ? &gPointer->Device() : nullptr; }

bool OpenPointer(uint32_t screenWidth, uint32_t screenHeight) {
    auto* device = Locate<ExtendedPointerProtocol>();
    if (!device) return false;
    device->SetBounds(device, 0, 0, static_cast<int32_t>(screenWidth), static_cast<int32_t>(screenHeight));
    device->SetMode(device, ExtendedPointerProtocol::kSetupMode);
    device->SetCursor(device, ExtendedPointerProtocol::kCursorOn);
    GetEventLoop().SetPointerDevice(&gPointer.emplace(*device));
    return true;
}

void ClosePointer() {
    if (auto* device = SessionPointer()) device->Stop(device);
    GetEventLoop().SetPointerDevice(nullptr);
    gPointer.reset();
}

void PausePointer() {
    auto* device = SessionPointer();
    if (!device) return;
    device->Pause(device);
    device->Stop(device);
}

void ResumePointer() {
    auto* device = SessionPointer();
    if (!device) return;
    device->SetMode(device, ExtendedPointerProtocol::kSetupMode);
    device->Resume(device);
}

void ShowPointerCursor(bool visible) {
    if (CView* cursor = GetCompositor().GetCursorView()) cursor->SetVisible(visible);
    if (auto* device = SessionPointer()) {
        device->SetCursor(device, visible ? ExtendedPointerProtocol::kCursorOn : ExtendedPointerProtocol::kCursorOff);
    }
}

void DropPointerInput() {
    if (gPointer) gPointer->Forget();
}

bool IsPointerBusy() {
    auto* device = SessionPointer();
    return device && device->IsBusy(device);
}
