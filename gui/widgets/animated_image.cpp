#include "gui/widgets/animated_image.h"

#include "gui/framework/clock.h"
#include "gui/framework/image_cache.h"

namespace {

constexpr uint32_t kDefaultPeriodMs = 50;
constexpr uint32_t kFastPeriodMs = 33;
constexpr uint32_t kBlinkPeriodMs = 500;
constexpr uint32_t kBackgroundPeriodMs = 62;
constexpr uint64_t kDegreesPerTick = 24;
constexpr uint64_t kFullTurn = 360;

}  // namespace

CAnimatedImage::CAnimatedImage(CView* parent)
    : CWidget{parent}, ticker_{kDefaultPeriodMs, EaseLinear, [this](double) { AnimatedImageTick(); }} {
    ticker_.repeat = true;
}

void CAnimatedImage::SetIndex(uint16_t& field, uint16_t index) {
    if (std::exchange(field, index) != index) GetView()->SetNeedsRender();
}

uint16_t CAnimatedImage::GetShownImage() const {
    if (fixedIndex_ != 0) return fixedIndex_;
    return stillIndex_ != 0 ? stillIndex_ : static_cast<uint16_t>(frames_.first - frameNumber_ % frames_.count);
}

void CAnimatedImage::SetAnimatedImageSpeed(AnimationSpeed speed) {
    if (speed == AnimationSpeed::FastFan) frames_ = kSixFrames;
    if (speed == AnimationSpeed::SlowFan) frames_ = kTenFrames;
    if (speed <= AnimationSpeed::BusySpinner) ticker_.durationMs = kFastPeriodMs;
    if (speed == AnimationSpeed::Blink) ticker_.durationMs = kBlinkPeriodMs;
    if (speed == AnimationSpeed::Background) ticker_.durationMs = kBackgroundPeriodMs;
}

void CAnimatedImage::RunAnimatedImage(bool run) {
    ticks_ = 0;
    if (run) {
        lastTickMs_ = GetMilliseconds();
        ticker_.StartAnimation();
    } else {
        angle_ = 0;
        ticker_.Stop();
    }
    GetView()->SetNeedsRender();
}

// Ticks are counted off the clock, so the pace is the same however long a pass takes.
void CAnimatedImage::AnimatedImageTick() {
    const uint64_t due = (GetMilliseconds() - lastTickMs_) / ticker_.durationMs;
    if (due == 0) return;
    lastTickMs_ += due * ticker_.durationMs;
    ticks_ += due;

    const uint16_t shownBefore = GetShownImage();
    angle_ = static_cast<int>((static_cast<uint64_t>(angle_) + due * kDegreesPerTick) % kFullTurn);
    frameNumber_ = static_cast<uint16_t>((frameNumber_ + due) % frames_.count);
    if (Turns() || GetShownImage() != shownBefore) GetView()->SetNeedsRender();
    if (const auto callback = onTick_) callback(ticks_);
}

void CAnimatedImage::OnPaint(raster::Canvas& canvas) {
    CWidget::OnPaint(canvas);
    // Each frame is drawn into the view's cache and needed no longer: a series kept decoded would hold megabytes, of
    // which one frame shows at a time.
    std::optional<raster::Bitmap> frame;
    const raster::Bitmap& image =
        GetImageCache().LoadImageOnce(styles_[Look::Normal].image.file, GetShownImage(), frame);
    const int width = GetView()->GetWidth();
    const int height = GetView()->GetHeight();
    canvas.Save();
    if (Turns())
        canvas.Rotate(static_cast<float>(angle_), {static_cast<float>(width / 2), static_cast<float>(height / 2)});
    canvas.DrawBitmapRect(image, image.Bounds(), raster::IntRect::OfSize(width, height));
    canvas.Restore();
}
