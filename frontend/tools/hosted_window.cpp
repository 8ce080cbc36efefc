#include "frontend/tools/hosted_window.h"

#include "frontend/pages/page_manager.h"
#include "frontend/session/pointer.h"
#include "gui/framework/display.h"
#include "gui/framework/root_component.h"
#include "gui/widgets/image_window.h"
#include "gui/widgets/widget_host.h"
#include "uefi/base/protocols.h"
#include "uefi/vendor/hosted_window.h"

namespace {

using BltPixel = EFI_GRAPHICS_OUTPUT_BLT_PIXEL;

HostedWindowProtocol* gTool = nullptr;
Weak<CImageWindow> gWindow;
EFI_GRAPHICS_OUTPUT_PROTOCOL gGraphicsProxy;
ExtendedPointerProtocol gPointerProxy;
bool gOpenedForEditing = false;
bool gOpenedByButton = false;

// A rectangle from the tool. It is empty unless it could lie on a screen, so that sums with it cannot overflow.
raster::IntRect RectFromTool(size_t x, size_t y, size_t width, size_t height) {
    constexpr size_t kLimit = raster::Bitmap::kMaxSide;
    if (x > kLimit || y > kLimit || width > kLimit || height > kLimit) return {};
    return raster::IntRect::At(static_cast<int>(x), static_cast<int>(y), static_cast<int>(width),
                               static_cast<int>(height));
}

raster::IntRect ToolArea() {
    uint32_t x = 0;
    uint32_t y = 0;
    uint32_t width = 0;
    uint32_t height = 0;
    gTool->GetAreaPosition(gTool, 0, &y, &x);
    gTool->GetAreaSize(gTool, &width, &height);
    return RectFromTool(x, y, width, height);
}

// The area's edge belongs to the window's frame, and so does everything while the frame is dragged.
bool BelongsToTool(int32_t x, int32_t y) {
    const raster::IntRect area = ToolArea();
    return area.Contains(x, y) && x != area.left && y != area.top && !(gWindow && gWindow->IsDragging());
}

EFI_STATUS HostedPointerState(ExtendedPointerProtocol*, int32_t* x, int32_t* y, int32_t* z) {
    if (!gTool) return EFI_SUCCESS;
    ExtendedPointerProtocol* device = SessionPointer();
    if (!gTool->visible || !device) return EFI_UNSUPPORTED;
    device->GetPosition(device, x, y, z);
    if (BelongsToTool(*x, *y)) return EFI_SUCCESS;
    *x = *y = *z = 0;
    return EFI_NOT_READY;
}

EFI_STATUS HostedPointerRead(ExtendedPointerProtocol* self, PointerEventCode* code) {
    if (!gTool) return EFI_SUCCESS;
    int32_t x = 0;
    int32_t y = 0;
    int32_t z = 0;
    const EFI_STATUS status = HostedPointerState(self, &x, &y, &z);
    if (status == EFI_SUCCESS) SessionPointer()->GetEvent(SessionPointer(), code);
    if (status == EFI_NOT_READY) *code = PointerEventCode::None;
    return status;
}

// Copies what two blocks of pixels have in common. The rectangles say where on the screen each one lies.
void CopyOverlap(void* to, const raster::IntRect& toRect, const void* from, const raster::IntRect& fromRect) {
    const raster::IntRect common = toRect.Intersection(fromRect);
    if (common.IsEmpty()) return;
    const auto offsetIn = [&](const raster::IntRect& rect, int y) {
        return ptrdiff_t{y - rect.top} * rect.Width() + common.left - rect.left;
    };
    for (int y = common.top; y < common.bottom; ++y) {
        std::memcpy(static_cast<BltPixel*>(to) + offsetIn(toRect, y),
                    static_cast<const BltPixel*>(from) + offsetIn(fromRect, y),
                    static_cast<size_t>(common.Width()) * sizeof(BltPixel));
    }
}

// Null until the window holds a picture of the area as large as that is now.
const raster::Bitmap* WindowImage(const raster::IntRect& area) {
    const raster::Bitmap* image = gWindow->GetImage();
    return image && image->Width() == area.Width() && image->Height() == area.Height() ? image : nullptr;
}

EFI_STATUS DrawIntoWindow(const BltPixel* pixels, const raster::IntRect& destination) {
    CView& view = *gWindow->GetView();
    if (view.IsVisible() != (pixels != nullptr)) view.SetVisible(pixels != nullptr);
    if (!pixels) return EFI_SUCCESS;

    const raster::IntRect area = ToolArea();
    raster::Bitmap image;
    if (!image.Allocate(area.Width(), area.Height())) return EFI_OUT_OF_RESOURCES;
    if (const raster::Bitmap* before = WindowImage(area)) image.CopyPixelsFrom(before->AsBytes());
    const bool isWholeArea = destination.Width() == area.Width() && destination.Height() == area.Height();
    CopyOverlap(image.Pixels(), area, pixels, isWholeArea ? area : destination);
    gWindow->UpdateHostWindowImage(image.AsBytes());
    return EFI_SUCCESS;
}

// The buffer's rows are always `width` pixels apart.
EFI_STATUS HostedBlt(EFI_GRAPHICS_OUTPUT_PROTOCOL*, BltPixel* buffer, EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation,
                     size_t sourceX, size_t sourceY, size_t destinationX, size_t destinationY, size_t width,
                     size_t height, size_t) {
    if (!gWindow || !gTool) return EFI_NOT_FOUND;
    if (operation == EfiBltBufferToVideo)
        return DrawIntoWindow(buffer, RectFromTool(destinationX, destinationY, width, height));
    if (operation == EfiBltVideoToBltBuffer && buffer) {
        const raster::IntRect area = ToolArea();
        if (const raster::Bitmap* image = WindowImage(area)) {
            CopyOverlap(buffer, RectFromTool(sourceX, sourceY, width, height), image->Pixels(), area);
        }
    }
    return EFI_SUCCESS;
}

void BuildProxies(const ExtendedPointerProtocol& pointer) {
    gGraphicsProxy = {
        .QueryMode =
            [](EFI_GRAPHICS_OUTPUT_PROTOCOL*, uint32_t mode, size_t* size,
               EFI_GRAPHICS_OUTPUT_MODE_INFORMATION** info) {
                EFI_GRAPHICS_OUTPUT_PROTOCOL* real = GetDisplay().GetGraphicsOutput();
                return real->QueryMode(real, mode, size, info);
            },
        .SetMode =
            [](EFI_GRAPHICS_OUTPUT_PROTOCOL*, uint32_t mode) {
                EFI_GRAPHICS_OUTPUT_PROTOCOL* real = GetDisplay().GetGraphicsOutput();
                return real->SetMode(real, mode);
            },
        .Blt = HostedBlt,
        .Mode = GetDisplay().GetGraphicsOutput()->Mode,
    };
    gPointerProxy = pointer;
    gPointerProxy.GetPosition = HostedPointerState;
    gPointerProxy.GetEvent = HostedPointerRead;
}

void PutToolAway() {
    gTool->Hide(gTool);
    RepaintWholeScreen();
    if (!gWindow) return;
    gWindow->GetView()->SetVisible(false);
    gWindow->GetView()->SendToBack();
}

}  // namespace

EFI_STATUS AttachHostedWindow() {
    if (!gTool) {
        gTool = SessionPointer() ? Locate<HostedWindowProtocol>() : nullptr;
        if (!gTool) return EFI_NOT_FOUND;
        BuildProxies(*SessionPointer());
        gTool->SetPointer(gTool, &gPointerProxy);
        gTool->SetGraphicsOutput(gTool, &gGraphicsProxy, true);
        gTool->Start(gTool);
        RepaintWholeScreen();
    }
    if (!gWindow) {
        gWindow = Create<CImageWindow>(GetRootComponent().GetView(), *gTool);
        gWindow->GetView()->SetVisible(false);
    }
    return EFI_SUCCESS;
}

void DetachHostedWindow() {
    if (!gTool) return;
    gTool->Hide(gTool);
    gTool->Stop(gTool);
    gTool->SetGraphicsOutput(gTool, nullptr, false);
    if (gWindow) gWindow->GetView()->Destroy();
    gWindow = nullptr;
    gTool = nullptr;
    gOpenedForEditing = false;
    gOpenedByButton = false;
}

bool IsHostedWindowVisible() { return gTool && gTool->visible; }

bool IsHostedWindowPressed() { return gWindow && gWindow->IsPressed(); }

void ShowHostedWindow() {
    if (!gTool || !gWindow) return;
    gTool->Show(gTool);
    RepaintWholeScreen();
    gWindow->GetView()->SetVisible(true);
    gWindow->UpdateHostWindowImage();
    BringHostedWindowToFront();
}

void BringHostedWindowToFront() {
    if (gWindow) gWindow->GetView()->BringToFront();
}

EFI_STATUS HideHostedWindowView() {
    if (const EFI_STATUS status = AttachHostedWindow(); EFI_ERROR(status)) return status;
    gOpenedByButton = !gTool->visible;
    gOpenedByButton ? ShowHostedWindow() : PutToolAway();
    return EFI_SUCCESS;
}

EFI_STATUS ToggleHostedWindow(HostedInputKind kind) {
    if (const EFI_STATUS status = AttachHostedWindow(); EFI_ERROR(status)) return status;
    if (kind != HostedInputKind::None) {
        gTool->SetInputMode(gTool, kind == HostedInputKind::Decimal ? HostedInputMode::Digits : HostedInputMode::Text);
    }
    gOpenedForEditing = !gOpenedByButton;
    if (gOpenedForEditing && !gTool->visible) ShowHostedWindow();
    BringHostedWindowToFront();
    return EFI_SUCCESS;
}

void HideHostedWindow() {
    if (!gTool) return;
    if (std::exchange(gOpenedForEditing, false)) PutToolAway();
    gTool->SetInputMode(gTool, HostedInputMode::None);
}

bool RouteHostedPointer(int32_t x, int32_t y) {
    if (!gTool) return false;
    const bool belongs = gTool->visible && BelongsToTool(x, y);
    gTool->SetPointer(gTool, belongs ? &gPointerProxy : nullptr);
    return belongs;
}
