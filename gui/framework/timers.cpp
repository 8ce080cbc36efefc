#include "gui/framework/timers.h"

namespace {

constexpr TimerId kFirstViewTimer = 0;
constexpr TimerId kFirstCallbackTimer = 0x80000000;

}  // namespace

CTimerManager& GetTimerManager() {
    static CTimerManager& manager = *new CTimerManager;
    return manager;
}

CTimerManager::CTimerManager() { GetEventLoop().AddPeriodicTimer(*this, kTickMs); }

TimerId CTimerManager::AddViewTimer(CView* view, int ticks, int timerId) {
    return Add(viewTimers_, kFirstViewTimer, {.reloadTicks = ticks, .view = view, .timerId = timerId});
}

TimerId CTimerManager::AddCallbackTimer(std::function<void()> callback, int ticks) {
    return Add(callbackTimers_, kFirstCallbackTimer, {.reloadTicks = ticks, .callback = std::move(callback)});
}

TimerId CTimerManager::Add(std::span<Entry> table, TimerId firstId, Entry entry) {
    // The count runs down from the reload value and fires at zero, so anything less than one tick would never fire.
    if (entry.reloadTicks < 1) return kNoTimer;
    for (size_t i = 0; i < table.size(); ++i) {
        if (table[i].active) continue;
        entry.active = true;
        entry.remainingTicks = entry.reloadTicks;
        table[i] = std::move(entry);
        return firstId + static_cast<TimerId>(i);
    }
    return kNoTimer;
}

CTimerManager::Entry* CTimerManager::Find(TimerId id) {
    if (id - kFirstViewTimer < viewTimers_.size()) return &viewTimers_[id - kFirstViewTimer];
    if (id - kFirstCallbackTimer < callbackTimers_.size()) return &callbackTimers_[id - kFirstCallbackTimer];
    return nullptr;
}

void CTimerManager::RetargetViewTimer(TimerId id, CView* view) {
    if (Entry* entry = Find(id)) entry->view = view;
}

void CTimerManager::RemoveTimer(TimerId id) {
    if (Entry* entry = Find(id)) *entry = {};
}

void CTimerManager::TickTimers() {
    // The count is reloaded afterwards, so a timer whose handler runs a dialog does not fire again inside it.
    const auto tick = [](Entry& entry) {
        if (!entry.active || --entry.remainingTicks != 0) return;
        if (entry.view) {
            entry.view->OnTimer(entry.timerId);
        } else if (const auto callback = entry.callback) {  // A copy, since it may remove its own timer.
            callback();
        }
        entry.remainingTicks = entry.reloadTicks;
    };
    for (Entry& entry : viewTimers_) tick(entry);
    for (Entry& entry : callbackTimers_) tick(entry);
}

void CallbackTimer::Start(int ticks, std::function<void()> callback) {
    Stop();
    id_ = GetTimerManager().AddCallbackTimer(std::move(callback), ticks);
}

void CallbackTimer::Stop() {
    if (IsRunning()) GetTimerManager().RemoveTimer(std::exchange(id_, kNoTimer));
}
