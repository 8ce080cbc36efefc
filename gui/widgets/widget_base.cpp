#include "gui/widgets/widget_base.h"

#include "gui/raster/canvas.h"

namespace {

constexpr int kShadowClearance = 2;  // Between the shadow's blur and the view's edge.
constexpr float kBorderWidth = 1;

// The inner view takes its size from the widget. A widget that also fitted itself to its children would chase it for
// ever once a margin sets the two apart.
class AutoSizePause {
public:
    explicit AutoSizePause(CView& view)
        : view_{view}, size_{view.GetAutoSize()}, width_{view.GetAutoWidth()}, height_{view.GetAutoHeight()} {
        Set(false, false, false);
    }
    ~AutoSizePause() { Set(size_, width_, height_); }

private:
    void Set(bool size, bool width, bool height) {
        view_.SetAutoSize(size);
        view_.SetAutoWidth(width);
        view_.SetAutoHeight(height);
    }

    CView& view_;
    const bool size_;
    const bool width_;
    const bool height_;
};

}  // namespace

CWidgetBase::CWidgetBase(CView* parent, const Frame& frame, int padding)
    : CComponent{parent, AnnounceLater{}}, frame_{frame}, padding_{padding}, innerView_{Create<CView>(GetView())} {
    innerView_->SetPosition(padding, padding);
    innerView_->SetClipChildren(true);
    dragTracker_.target.view = GetView();
    dragMover_.target.view = GetView();
    flingScroller_.Target().view = GetView();
    GetView()->SetDrawsContent(true);
    AnnounceView();
}

void CWidgetBase::SwitchFrame(bool on) {
    GetView()->SetDrawFill(on);
    GetView()->SetDrawBorder(on);
    GetView()->SetDrawShadow(on);
}

void CWidgetBase::SetFrameColours(raster::Color border, raster::Color fill) {
    if (border == frame_.border && fill == frame_.fill) return;
    frame_.border = border;
    frame_.fill = fill;
    if (GetView()->GetDrawBorder() || GetView()->GetDrawFill()) GetView()->SetNeedsRender();
}

void CWidgetBase::OnPaint(raster::Canvas& canvas) {
    const CView& view = *GetView();
    const raster::Rect rect = raster::IntRect::OfSize(view.GetWidth(), view.GetHeight()).Grown(-frame_.inset);
    if (rect.IsEmpty()) return;
    const auto radius = static_cast<float>(frame_.cornerRadius);

    if (view.GetDrawShadow() && frame_.inset > kShadowClearance) {
        const raster::Blur blur{frame_.inset - kShadowClearance, raster::BlurStyle::Outer};
        canvas.DrawRoundRect(rect, radius, {.color = frame_.shadow, .antiAlias = true, .blur = blur});
    }
    if (view.GetDrawBorder()) {
        // Through the centres of the pixels around the fill, which keeps the line sharp.
        constexpr float kOutset = kBorderWidth / 2;
        canvas.DrawRoundRect(rect.Grown(kOutset), radius > 0 ? radius + kOutset : 0,
                             {.color = frame_.border,
                              .antiAlias = true,
                              .style = raster::PaintStyle::Stroke,
                              .strokeWidth = kBorderWidth});
    }
    if (view.GetDrawFill()) canvas.DrawRoundRect(rect, radius, {.color = frame_.fill, .antiAlias = true});
}

void CWidgetBase::OnPress(const PointerEvent& event) {
    switch (gestureMode_) {
        case GestureMode::Move:
            GetView()->BringToFront();
            dragTracker_.DragTrackerStart();
            break;
        case GestureMode::Resize: dragMover_.DragMoverStart(); break;
        case GestureMode::Fling: flingScroller_.FlingOnPress(); break;
        case GestureMode::None: CComponent::OnPress(event); break;
    }
}

void CWidgetBase::OnRelease(const PointerEvent& event) {
    switch (gestureMode_) {
        case GestureMode::Move:
            dragTracker_.DragTrackerStop();
            CComponent::OnRelease(event);  // The container decides where the widget lands.
            break;
        case GestureMode::Resize: dragMover_.DragMoverStop(); break;
        case GestureMode::Fling: flingScroller_.FlingOnRelease(); break;
        case GestureMode::None: CComponent::OnRelease(event); break;
    }
}

void CWidgetBase::OnWidthChanged() {
    const AutoSizePause pause{*GetView()};
    innerView_->SetWidth(GetView()->GetWidth() - 2 * padding_);
}

void CWidgetBase::OnHeightChanged() {
    const AutoSizePause pause{*GetView()};
    innerView_->SetHeight(GetView()->GetHeight() - 2 * padding_);
}
