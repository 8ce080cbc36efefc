// Animations, which follow the clock and are advanced once per pass of the event loop.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>

#include "gui/framework/event_loop.h"

// Derive from it to hear of its course, or use the adapter below. Destruction takes it out of the manager.
class CAnimation {
public:
    static constexpr size_t kCues = 5;

    CAnimation() = default;
    CAnimation(const CAnimation&) = delete;
    CAnimation& operator=(const CAnimation&) = delete;
    virtual ~CAnimation();

    // Starts it, or starts it over.
    void StartAnimation();
    // Freezes it where it is. Time does not count until Resume.
    void Stop();
    void Resume();
    bool IsRunning() const { return running_; }
    // From 0 to 1, or from 1 to 0 when reversed. Every run ends with 1.
    double GetProgress() const { return progress_; }

    uint32_t durationMs = 0;
    uint32_t delayMs = 0;
    bool repeat = false;
    bool reversed = false;
    bool autoReverse = false;
    std::array<std::optional<uint32_t>, kCues> cueMs = {};  // Each fires once, that long after the start.

protected:
    virtual void OnAnimationStart() {}
    virtual void OnAnimationProgress() {}
    virtual void OnAnimationEnd() {}
    virtual void OnAnimationRestart() {}
    virtual void OnAnimationCue(size_t /*index*/) {}

private:
    friend class CAnimationManager;

    uint64_t startMs_ = 0;
    std::optional<uint64_t> pauseMs_;
    double progress_ = 0;
    bool started_ = false;
    bool running_ = false;
};

using Easing = double (*)(double progress);
constexpr double EaseLinear(double progress) { return progress; }
constexpr double EaseOutQuad(double progress) { return -progress * (progress - 2); }
constexpr double EaseInCubic(double progress) { return progress * progress * progress; }

// An animation that reports to functions, with the progress passed through an easing curve.
class CAnimationListenerAdapter final : public CAnimation {
public:
    CAnimationListenerAdapter() = default;
    CAnimationListenerAdapter(uint32_t duration, Easing curve, std::function<void(double)> step);

    Easing easing = EaseLinear;
    std::function<void()> onStarted;
    std::function<void(double eased)> onStep;
    std::function<void()> onEnded;

private:
    void OnAnimationStart() override;
    void OnAnimationProgress() override;
    void OnAnimationEnd() override;
};

class CAnimationManager final : private PhaseCallback {
public:
    CAnimationManager();

    void TickAnimations();
    bool IsAnimating() const { return animating_; }

private:
    friend class CAnimation;
    static constexpr size_t kSlots = 400;

    void OnPhase(Phase, uint32_t) override { TickAnimations(); }
    void Add(CAnimation& animation);
    void Remove(const CAnimation& animation);
    void Advance(CAnimation* const& slot, uint64_t now);
    void FinishRun(CAnimation* const& slot);

    std::array<CAnimation*, kSlots> slots_ = {};
    bool animating_ = false;
};

CAnimationManager& GetAnimationManager();
