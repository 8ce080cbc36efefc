// The framed window, draggable by its frame, in which another driver's tool shows.
#pragma once

#include "gui/widgets/widget.h"
#include "uefi/base/bytes.h"

struct HostedWindowProtocol;

// The window follows the tool's area, and tells the tool where the user has dragged it.
class CImageWindow final : public CWidget {
public:
    CImageWindow(CView* parent, HostedWindowProtocol& tool);

    // Both fit the window around the tool's area. The pixels, Graphics Output's, are given or else asked of the tool.
    void UpdateHostWindowImage(ByteView pixels);
    void UpdateHostWindowImage();
    // What the window shows, or null.
    const raster::Bitmap* GetImage() const { return pictureView_->GetImage(); }

    bool IsPressed() const { return pressed_; }
    bool IsDragging() const { return GetGestureMode() == GestureMode::Move; }

    CView* GetContentView() override { return pictureView_; }

    void OnPress(const PointerEvent& event) override;
    void OnRelease(const PointerEvent& event) override;
    void OnHover(const PointerEvent&) override {}
    void OnLeave(const PointerEvent&) override {}
    void OnWidthChanged() override;
    void OnHeightChanged() override;

private:
    // Gives the bytes that the area's pixels take.
    size_t FollowArea();
    void ShowPixels(ByteView pixels);

    HostedWindowProtocol& tool_;
    CView* const pictureView_;
    int titleBand_ = 15;
    bool pressed_ = false;
};
