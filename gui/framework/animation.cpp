#include "gui/framework/animation.h"

#include <algorithm>

#include "gui/framework/clock.h"

CAnimation::~CAnimation() {
    if (started_) GetAnimationManager().Remove(*this);
}

void CAnimation::StartAnimation() {
    startMs_ = GetMilliseconds();
    pauseMs_.reset();
    running_ = true;
    started_ = true;
    GetAnimationManager().Add(*this);
    OnAnimationStart();
}

void CAnimation::Stop() {
    if (running_) pauseMs_ = GetMilliseconds();
    running_ = false;
}

void CAnimation::Resume() {
    if (!pauseMs_) return;
    startMs_ += GetMilliseconds() - *pauseMs_;
    pauseMs_.reset();
    running_ = true;
    GetAnimationManager().Add(*this);
}

CAnimationListenerAdapter::CAnimationListenerAdapter(uint32_t duration, Easing curve, std::function<void(double)> step)
    : easing{curve}, onStep{std::move(step)} {
    durationMs = duration;
}

// Each calls a copy, since the function may destroy the adapter.

void CAnimationListenerAdapter::OnAnimationStart() {
    if (const auto call = onStarted) call();
}

void CAnimationListenerAdapter::OnAnimationProgress() {
    if (const auto call = onStep) call(easing(GetProgress()));
}

void CAnimationListenerAdapter::OnAnimationEnd() {
    if (const auto call = onEnded) call();
}

CAnimationManager& GetAnimationManager() {
    static CAnimationManager& manager = *new CAnimationManager;
    return manager;
}

CAnimationManager::CAnimationManager() { GetEventLoop().RegisterPhaseCallback(*this, Phase::Animate, 0); }

void CAnimationManager::Add(CAnimation& animation) {
    auto slot = std::ranges::find(slots_, &animation);
    if (slot == slots_.end()) slot = std::ranges::find(slots_, nullptr);
    if (slot == slots_.end()) return;
    *slot = &animation;
    animating_ = true;
    GetEventLoop().RequestPhase(Phase::Animate);
}

void CAnimationManager::Remove(const CAnimation& animation) {
    const auto slot = std::ranges::find(slots_, &animation);
    if (slot != slots_.end()) *slot = nullptr;
}

void CAnimationManager::TickAnimations() {
    const auto isRunning = [](const CAnimation* animation) { return animation && animation->running_; };
    const uint64_t now = GetMilliseconds();
    for (CAnimation* const& slot : slots_) {
        if (isRunning(slot)) Advance(slot, now);
    }
    animating_ = std::ranges::any_of(slots_, isRunning);
    if (animating_) GetEventLoop().RequestPhase(Phase::Animate);
}

// Any call into the animation may destroy it, which empties its slot.
void CAnimationManager::Advance(CAnimation* const& slot, uint64_t now) {
    CAnimation& animation = *slot;
    // One that another's handler has just started is younger than this tick.
    const uint64_t elapsed = now - std::min(now, animation.startMs_);
    for (size_t i = 0; i < CAnimation::kCues; ++i) {
        if (!animation.cueMs[i] || *animation.cueMs[i] > elapsed) continue;
        animation.cueMs[i].reset();
        animation.OnAnimationCue(i);
        if (slot != &animation) return;
    }

    if (elapsed >= uint64_t{animation.delayMs} + animation.durationMs) return FinishRun(slot);
    if (elapsed < animation.delayMs) return;
    const double progress = static_cast<double>(elapsed - animation.delayMs) / animation.durationMs;
    animation.progress_ = animation.reversed ? 1 - progress : progress;
    animation.OnAnimationProgress();
}

void CAnimationManager::FinishRun(CAnimation* const& slot) {
    // The next state is settled first, so that a handler can stop the animation or start it over.
    CAnimation& animation = *slot;
    animation.running_ = animation.autoReverse || animation.repeat;
    animation.startMs_ = GetMilliseconds();
    animation.progress_ = 1;
    animation.OnAnimationProgress();
    if (slot == &animation) animation.OnAnimationEnd();
    if (slot != &animation || !animation.autoReverse) return;
    animation.reversed = !animation.reversed;
    animation.OnAnimationRestart();
}
