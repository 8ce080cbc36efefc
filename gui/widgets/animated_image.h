// A picture that spins, or runs through a series of frames.
#pragma once

#include "gui/widgets/widget.h"

enum class AnimationSpeed : uint8_t {
    FastFan,  // Six frames, 33 ms each.
    SlowFan,  // Ten frames, 33 ms each.
    Spinner,  // 33 ms a tick. This and the following ones keep the series of frames.
    BusySpinner,
    Blink,       // 500 ms
    Background,  // 62 ms
};

class CAnimatedImage final : public CWidget {
public:
    explicit CAnimatedImage(CView* parent);

    // It shows the fixed picture, turning unless told not to; else the still one; else the fan's frames. 0 is none.
    void SetFixedImage(uint16_t index) { SetIndex(fixedIndex_, index); }
    void SetStillImage(uint16_t index) { SetIndex(stillIndex_, index); }
    void SetRotates(bool on) { rotates_ = on; }
    uint16_t GetShownImage() const;
    int GetAngle() const { return angle_; }

    void SetAnimatedImageSpeed(AnimationSpeed speed);
    // It gets the ticks since the start. After a slow pass it hears only of the latest.
    void SetTickCallback(std::function<void(uint64_t ticks)> callback) { onTick_ = std::move(callback); }
    void RunAnimatedImage(bool run);
    bool IsRunning() const { return ticker_.IsRunning(); }

    CView* GetContentView() override { return GetView(); }
    void OnPaint(raster::Canvas& canvas) override;

private:
    // Frames are numbered downward from the first.
    struct FrameSet {
        uint16_t first;
        uint16_t count;
    };
    static constexpr FrameSet kSixFrames{1844, 6};
    static constexpr FrameSet kTenFrames{1854, 10};

    void SetIndex(uint16_t& field, uint16_t index);
    bool Turns() const { return fixedIndex_ != 0 && rotates_; }
    void AnimatedImageTick();

    CAnimationListenerAdapter ticker_;
    std::function<void(uint64_t)> onTick_;
    uint64_t lastTickMs_ = 0;
    uint64_t ticks_ = 0;
    FrameSet frames_ = kSixFrames;
    uint16_t frameNumber_ = 0;
    uint16_t fixedIndex_ = 0;
    uint16_t stillIndex_ = 0;
    int angle_ = 0;
    bool rotates_ = true;
};
