/*
 * Draws a widget's frame and runs its pointer gestures. A renderer first asks SharedPicture for a
 * ready bitmap, which small frames of the same look share through a short cache. When that gives
 * none, OnPaint draws the same FrameLook straight onto the canvas, and pictureShown_ carries the
 * decision from the first call to the second. Presses and releases go to one of three gesture
 * helpers or to the base class, as gestureMode_ says. Size changes are passed on to the inner
 * view, less the padding.
 */
#include "gui/widgets/widget_base.h"

#include <algorithm>
#include <array>

#include "gui/raster/canvas.h"

namespace {

constexpr int kShadowClearance = 2;  // Between the shadow's blur and the view's edge.
constexpr float kBorderWidth = 1;

// The inner view takes its size from the widget. A widget that also fitted itself to its children would chase it for
// ever once a margin sets the two apart.
class AutoSizePause {
public:
    // The flags are saved by the initialisers, before the body clears them.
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

// Doubles as the cache key: two equal looks must paint the same pixels. Whatever Paint comes to
// depend on has to be a field here, or a widget would be given another look's picture.
struct CWidgetBase::FrameLook {
    int width = 0;
    int height = 0;
    Frame frame;
    bool shadow = false;
    bool border = false;
    bool fill = false;

    bool operator==(const FrameLook&) const = default;
    bool IsBlank() const { return !shadow && !border && !fill; }

    void Paint(raster::Canvas& canvas) const {
        // The inset leaves room for the shadow: a 200 by 60 widget with inset 10 paints a 180 by
        // 40 rectangle, and one only 20 wide paints nothing.
        const raster::Rect rect = raster::IntRect::OfSize(width, height).Grown(-frame.inset);
        if (rect.IsEmpty()) return;
        const auto radius = static_cast<float>(frame.cornerRadius);
        if (shadow) {
            // With inset 10 the blur is 8. CurrentFrameLook asks for a shadow only when the inset
            // exceeds the clearance, so this is at least 1.
            const raster::Blur blur{frame.inset - kShadowClearance, raster::BlurStyle::Outer};
            canvas.DrawRoundRect(rect, radius, {.color = frame.shadow, .antiAlias = true, .blur = blur});
        }
        if (border) {
            // Through the centres of the pixels around the fill, which keeps the line sharp.
            constexpr float kOutset = kBorderWidth / 2;
            // The radius grows with the rectangle, 5 to 5.5, but a square corner stays at 0
            // instead of being rounded.
            canvas.DrawRoundRect(rect.Grown(kOutset), radius > 0 ? radius + kOutset : 0,
                                 {.color = frame.border,
                                  .antiAlias = true,
                                  .style = raster::PaintStyle::Stroke,
                                  .strokeWidth = kBorderWidth});
        }
        if (fill) canvas.DrawRoundRect(rect, radius, {.color = frame.fill, .antiAlias = true});
    }
};

namespace {

// A focus that moves paints two frames again, in each other's looks, so the last few looks stay painted. Larger
// frames are few, and keeping them would cost more memory than painting them.
constexpr size_t kKeptFrameLooks = 8;
// That is 32768 pixels: a 200 by 160 frame is shared, a 200 by 170 one is not.
constexpr int kMostSharedFramePixels = 32 * 1024;

struct FramePicture {
    CWidgetBase::FrameLook look;
    raster::Bitmap bitmap;
};

// Finds or paints the picture of a look and moves it to the front of the cache. Null when the
// bitmap cannot be allocated; the cache is then unchanged and OnPaint draws the frame.
std::shared_ptr<const raster::Bitmap> PictureOf(const CWidgetBase::FrameLook& look) {
    static auto& kept = *new std::array<std::shared_ptr<const FramePicture>, kKeptFrameLooks>;
    const auto same = std::ranges::find_if(kept, [&](const auto& picture) { return picture && picture->look == look; });
    // The most recent look goes first, and the one used longest ago falls off the end.
    const auto end = same == kept.end() ? kept.end() - 1 : same;
    // Copied before the shift below, which overwrites this slot.
    std::shared_ptr<const FramePicture> found = same == kept.end() ? nullptr : *same;
    if (!found) {
        auto picture = std::make_shared<FramePicture>(FramePicture{.look = look});
        if (!picture->bitmap.Allocate(look.width, look.height)) return nullptr;
        raster::Canvas canvas{picture->bitmap};
        look.Paint(canvas);
        picture->bitmap.DetectOpacity();
        found = std::move(picture);
    }
    // A hit in slot 3 moves slots 0 to 2 up by one; a miss moves 0 to 6 and drops slot 7.
    std::move_backward(kept.begin(), end, end + 1);
    kept.front() = found;
    // Points at the bitmap but owns the whole FramePicture, so a picture that has left the cache
    // lives on while a widget holds it.
    return {found, &found->bitmap};
}

}  // namespace

// The announcement is held back until the last line, when the inner view and the gesture targets
// are in place.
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
    // The shadow has a colour of its own, so a view that draws neither border nor fill needs no
    // new rendering.
    if (GetView()->GetDrawBorder() || GetView()->GetDrawFill()) GetView()->SetNeedsRender();
}

CWidgetBase::FrameLook CWidgetBase::CurrentFrameLook() const {
    const CView& view = *GetView();
    return {.width = view.GetWidth(),
            .height = view.GetHeight(),
            .frame = frame_,
            .shadow = view.GetDrawShadow() && frame_.inset > kShadowClearance,
            .border = view.GetDrawBorder(),
            .fill = view.GetDrawFill()};
}

// Also releases the picture held before. Null for a blank look, a large frame or a failed
// allocation.
const raster::Bitmap* CWidgetBase::SharedPicture() {
    const FrameLook look = CurrentFrameLook();
    const bool shared = !look.IsBlank() && look.width * look.height <= kMostSharedFramePixels;
    framePicture_ = shared ? PictureOf(look) : nullptr;
    pictureShown_ = framePicture_ != nullptr;
    return framePicture_.get();
}

void CWidgetBase::OnPaint(raster::Canvas& canvas) {
    // The flag serves one painting only. Drawing the frame over its own picture would blend a
    // translucent fill twice.
    if (std::exchange(pictureShown_, false)) return;
    framePicture_ = nullptr;
    CurrentFrameLook().Paint(canvas);
}

// Only without a gesture does the base class see the press; a moved widget still passes on its
// release.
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
    // Lasts until the function returns, so the flags come back only after the inner view has its
    // new size.
    const AutoSizePause pause{*GetView()};
    // Padding counts on both sides: 200 wide with padding 30 gives 140.
    innerView_->SetWidth(GetView()->GetWidth() - 2 * padding_);
}

void CWidgetBase::OnHeightChanged() {
    const AutoSizePause pause{*GetView()};
    innerView_->SetHeight(GetView()->GetHeight() - 2 * padding_);
}
