// Repeating timers that count ticks of 100 ms.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>

#include "gui/framework/event_loop.h"
#include "gui/framework/view.h"

using TimerId = uint32_t;
inline constexpr TimerId kNoTimer = 0xFFFFFFFF;

class CTimerManager final : private PeriodicTimer {
public:
    static constexpr uint32_t kTickMs = 100;

    CTimerManager();

    // Both give kNoTimer when their table is full or the period is under one tick. A view timer calls the view's
    // OnTimer, and idles without a view.
    TimerId AddViewTimer(CView* view, int ticks, int timerId);
    TimerId AddCallbackTimer(std::function<void()> callback, int ticks);
    // Ids that name no timer are ignored.
    void RetargetViewTimer(TimerId id, CView* view);
    void RemoveTimer(TimerId id);

    void TickTimers();

private:
    static constexpr size_t kTimersOfAKind = 64;

    struct Entry {
        bool active = false;
        int reloadTicks = 0;
        int remainingTicks = 0;
        Weak<CView> view = {};
        int timerId = 0;
        std::function<void()> callback = {};
    };

    void OnPeriodicTimer() override { TickTimers(); }
    TimerId Add(std::span<Entry> table, TimerId firstId, Entry entry);
    Entry* Find(TimerId id);

    std::array<Entry, kTimersOfAKind> viewTimers_;
    std::array<Entry, kTimersOfAKind> callbackTimers_;
};

CTimerManager& GetTimerManager();

// Owns a callback timer. Starting it again replaces the earlier one.
class CallbackTimer {
public:
    CallbackTimer() = default;
    CallbackTimer(const CallbackTimer&) = delete;
    CallbackTimer& operator=(const CallbackTimer&) = delete;
    ~CallbackTimer() { Stop(); }

    void Start(int ticks, std::function<void()> callback);
    void Stop();
    bool IsRunning() const { return id_ != kNoTimer; }

private:
    TimerId id_ = kNoTimer;
};
