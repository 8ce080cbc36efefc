#include "gui/widgets/gestures.h"

#include <algorithm>
#include <cstdlib>

#include "gui/framework/clock.h"

namespace {

constexpr int kScrollBarTravel = 456;  // The pointer pixels that move a view by its own height.
constexpr int kStillDistance = 10;
constexpr float kDeceleration = 1400;  // Pixels per second squared.
constexpr float kShortestGlideSeconds = 0.5f;

float SecondsToStop(int velocity) { return static_cast<float>(std::abs(velocity)) / kDeceleration; }

int GlideEnd(int start, int velocity, int pageSize) {
    const int end = static_cast<int>(start + velocity * double{SecondsToStop(velocity)} / 2);
    if (pageSize == 0) return end;
    const int page = velocity < 0 ? -pageSize : pageSize;
    return (end + page / 2) / page * page;
}

}  // namespace

int DragRange::Clamp(int value) const {
    if (minimum) value = std::max(value, *minimum);
    if (maximum) value = std::min(value, *maximum);
    return value;
}

void DragTarget::MoveTo(int newX, int newY) const {
    if (view && axis != DragAxis::Vertical) view->SetX(x.Clamp(newX));
    if (view && axis != DragAxis::Horizontal) view->SetY(y.Clamp(newY));
}

void DragTarget::ResizeTo(int width, int height) const {
    if (view && axis != DragAxis::Vertical) view->SetWidth(x.Clamp(width));
    if (view && axis != DragAxis::Horizontal) view->SetHeight(y.Clamp(height));
}

bool DragGesture::Capture() {
    if (!target.view) return false;
    pressX_ = GetEventLoop().GetPointerX();
    pressY_ = GetEventLoop().GetPointerY();
    GetEventLoop().AddPointerListener(*this);
    captured_ = true;
    return true;
}

void DragGesture::EndCapture() {
    GetEventLoop().RemovePointerListener(*this);
    captured_ = false;
}

void CDragTracker::DragTrackerStart() {
    sampleCount_ = 0;
    if (!Capture()) return;
    grabX_ = target.view->GetScreenX() - pressX_;
    grabY_ = target.view->GetScreenY() - pressY_;
}

void CDragTracker::DragTrackerMove(int x, int y) {
    if (const CView* parent = target.view ? target.view->GetParent() : nullptr) {
        const int pointerY = scrollBarMode ? pressY_ + target.view->GetHeight() * (pressY_ - y) / kScrollBarTravel : y;
        target.MoveTo(x + grabX_ - parent->GetScreenX(), pointerY + grabY_ - parent->GetScreenY());
    }
    TakeSample(x, y);
}

void CDragTracker::TakeSample(int x, int y) {
    const Report previous = std::exchange(lastReport_, Report{GetNanoseconds(), x, y});
    const uint64_t elapsed = lastReport_.nanoseconds - previous.nanoseconds;
    const double seconds =
        elapsed != 0 ? static_cast<double>(elapsed) / kNanosecondsPerSecond : 1.0 / kMillisecondsPerSecond;
    samples_[sampleCount_++ % kSamples] = {(x - previous.x) / seconds, (y - previous.y) / seconds};
}

void CDragTracker::DragTrackerStop() {
    EndCapture();
    releaseVelocity_ = {};
    const bool endedAtPress = std::abs(GetEventLoop().GetPointerX() - pressX_) <= kStillDistance &&
                              std::abs(GetEventLoop().GetPointerY() - pressY_) <= kStillDistance;
    // Used up, so that a later release whose press went elsewhere throws nothing.
    if (std::exchange(sampleCount_, 0) < kSamples || endedAtPress) return;
    for (const Velocity& sample : samples_) {
        releaseVelocity_.x += sample.x / kSamples;
        releaseVelocity_.y += sample.y / kSamples;
    }
}

void CDragMover::DragMoverStart() {
    if (!Capture()) return;
    widthAtPress_ = target.view->GetWidth();
    heightAtPress_ = target.view->GetHeight();
}

void CDragMover::DragMoverMove(int x, int y) {
    target.ResizeTo(widthAtPress_ + x - pressX_, heightAtPress_ + y - pressY_);
}

CFlingScroller::CFlingScroller(DragAxis axis) : glide_{0, EaseOutQuad, [this](double eased) { FlingStep(eased); }} {
    Target().axis = axis;
}

void CFlingScroller::FlingOnPress() {
    StopGlide();
    tracker_.DragTrackerStart();
}

void CFlingScroller::FlingOnRelease() {
    tracker_.DragTrackerStop();
    const DragTarget& target = Target();
    const int velocityX = static_cast<int>(tracker_.GetReleaseVelocity().x);
    const int velocityY = static_cast<int>(tracker_.GetReleaseVelocity().y);
    const bool thrown = (velocityX != 0 && target.axis != DragAxis::Vertical) ||
                        (velocityY != 0 && target.axis != DragAxis::Horizontal);
    if (!thrown || !target.view) return;

    startX_ = target.view->GetX();
    startY_ = target.view->GetY();
    endX_ = GlideEnd(startX_, velocityX, pageWidth);
    endY_ = GlideEnd(startY_, velocityY, pageHeight);
    const float seconds = std::max({SecondsToStop(velocityX), SecondsToStop(velocityY), kShortestGlideSeconds});
    glide_.durationMs = static_cast<uint32_t>(seconds * kMillisecondsPerSecond);
    glide_.StartAnimation();
}

void CFlingScroller::FlingStep(double eased) {
    Target().MoveTo(Interpolate(startX_, endX_, eased), Interpolate(startY_, endY_, eased));
}
