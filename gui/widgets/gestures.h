// The pointer gestures that move or resize a view between a press and its release, and the glide that may follow.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "gui/framework/animation.h"
#include "gui/framework/event_loop.h"
#include "gui/framework/view.h"

enum class DragAxis : uint8_t { Horizontal, Vertical, Both };

// A maximum below its minimum wins, which holds content that is smaller than its frame at the start.
struct DragRange {
    std::optional<int> minimum = {};
    std::optional<int> maximum = {};

    int Clamp(int value) const;
};

// What a gesture acts on, and how far. The ranges bound the position in the parent, or else the size.
struct DragTarget {
    Weak<CView> view = {};
    DragAxis axis = DragAxis::Both;
    DragRange x = {};
    DragRange y = {};

    void MoveTo(int newX, int newY) const;
    void ResizeTo(int width, int height) const;
};

// Hears every pointer report from Start to Stop.
class DragGesture : protected PointerListener {
public:
    bool IsCaptured() const { return captured_; }

    DragTarget target;

protected:
    ~DragGesture() = default;

    // False without a target view.
    bool Capture();
    void EndCapture();

    int pressX_ = 0;
    int pressY_ = 0;

private:
    // The owner never hears of the release when the pressed view died meanwhile.
    void PrimaryUp(int, int) override { EndCapture(); }

    bool captured_ = false;
};

// Pixels per second.
struct Velocity {
    double x = 0;
    double y = 0;
};

// Moves a view with the pointer, and measures how fast it went at the end.
class CDragTracker final : public DragGesture {
public:
    void DragTrackerStart();
    void DragTrackerStop();
    // Zero after a drag that was too short, in reports or in distance, to be a throw.
    Velocity GetReleaseVelocity() const { return releaseVelocity_; }

    // The view moves against the pointer, as under the thumb of a scroll bar.
    bool scrollBarMode = false;

private:
    static constexpr size_t kSamples = 5;

    struct Report {
        uint64_t nanoseconds = 0;
        int x = 0;
        int y = 0;
    };

    void PointerMove(int x, int y) override { DragTrackerMove(x, y); }
    void DragTrackerMove(int x, int y);
    void TakeSample(int x, int y);

    int grabX_ = 0;
    int grabY_ = 0;
    Report lastReport_;
    std::array<Velocity, kSamples> samples_;
    size_t sampleCount_ = 0;
    Velocity releaseVelocity_;
};

// Resizes a view with the pointer.
class CDragMover final : public DragGesture {
public:
    void DragMoverStart();
    void DragMoverStop() { EndCapture(); }

private:
    void PointerMove(int x, int y) override { DragMoverMove(x, y); }
    void DragMoverMove(int x, int y);

    int widthAtPress_ = 0;
    int heightAtPress_ = 0;
};

// Drags a view, and lets it glide on after the release until a constant deceleration stops it.
class CFlingScroller {
public:
    explicit CFlingScroller(DragAxis axis);

    DragTarget& Target() { return tracker_.target; }
    void FlingOnPress();
    void FlingOnRelease();
    void StopGlide() { glide_.Stop(); }

    // A glide ends on a multiple of these. 0 lets it end anywhere.
    int pageWidth = 0;
    int pageHeight = 0;

private:
    void FlingStep(double eased);

    CDragTracker tracker_;
    CAnimationListenerAdapter glide_;
    int startX_ = 0;
    int startY_ = 0;
    int endX_ = 0;
    int endY_ = 0;
};

// The point at a share of the way, truncated.
constexpr int Interpolate(int from, int to, double share) { return static_cast<int>(from + (to - from) * share); }
