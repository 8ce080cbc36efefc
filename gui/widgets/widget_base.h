// The lower of the two base classes of every widget: a painted frame, a content view and the pointer gestures.
#pragma once

#include <memory>

#include "gui/framework/component.h"
#include "gui/widgets/gestures.h"

// What a press on the widget starts.
enum class GestureMode : uint8_t { None, Move, Resize, Fling };

class CWidgetBase : public CComponent {
public:
    // Its three layers are switched by the view's drawShadow, drawBorder and drawFill.
    struct Frame {
        raster::Color fill = 0x80FFFFFF;
        raster::Color border = 0xFF404040;
        raster::Color shadow = raster::kBlack;
        int cornerRadius = 5;
        int inset = 10;

        bool operator==(const Frame&) const = default;
    };
    // A frame of one size with its layers switched on or off: a page's controls have few of them.
    struct FrameLook;

    explicit CWidgetBase(CView* parent) : CWidgetBase{parent, Frame{}, kDefaultPadding} {}

    GestureMode GetGestureMode() const { return gestureMode_; }
    void SetGestureMode(GestureMode mode) { gestureMode_ = mode; }
    CDragTracker& GetDragTracker() { return dragTracker_; }
    CDragMover& GetDragMover() { return dragMover_; }
    CFlingScroller& GetFlingScroller() { return flingScroller_; }
    const Frame& GetFrame() const { return frame_; }

    const raster::Bitmap* SharedPicture() override;
    void OnPaint(raster::Canvas& canvas) override;
    void OnPress(const PointerEvent& event) override;
    void OnRelease(const PointerEvent& event) override;
    // These two make the inner view follow the widget's size.
    void OnWidthChanged() override;
    void OnHeightChanged() override;

protected:
    CWidgetBase(CView* parent, const Frame& frame, int padding);

    void SwitchFrame(bool on);
    void SetFrameColours(raster::Color border, raster::Color fill);

    Frame frame_;
    const int padding_;       // Between the widget's edge and the inner view, on every side.
    CView* const innerView_;  // Holds the widget's own parts, and clips them.

private:
    static constexpr int kDefaultPadding = 30;

    FrameLook CurrentFrameLook() const;

    std::shared_ptr<const raster::Bitmap> framePicture_;  // Shown under the painting, in place of the frame.
    bool pictureShown_ = false;                           // By the rendering under way.
    GestureMode gestureMode_ = GestureMode::None;
    CDragTracker dragTracker_;
    CDragMover dragMover_;
    CFlingScroller flingScroller_{DragAxis::Both};
};
