// Events, event groups, timers and the task priority.
#include <algorithm>
#include <list>
#include <optional>

#include "tests/platform/clock.h"
#include "tests/platform/internal.h"

namespace platform {
namespace {

using namespace std::chrono_literals;

constexpr Duration kTimerUnit = 100ns;
// A periodic timer needs a period above zero, because SignalDueTimers takes zero for a timer that
// fires once.
constexpr Duration kShortestPeriod = 1ms;
constexpr Duration kCheckTime = 100us;
constexpr Duration kIdleTime = 1ms;

struct EventRecord {
    EFI_EVENT id = nullptr;
    uint32_t type = 0;
    EFI_TPL tpl = 0;
    EFI_EVENT_NOTIFY notify = nullptr;
    void* context = nullptr;
    std::optional<EFI_GUID> group{};
    bool signalled = false;
    std::optional<Duration> due{};
    Duration period{};
};

// `queued` points into `all`, a list, so that adding events moves none of them; a closed event
// must leave the queue first. `earliestDue` may be too early, which costs one needless scan, but
// must not be too late, or a timer would be missed.
struct Events {
    std::list<EventRecord> all;
    std::vector<EventRecord*> queued;
    EFI_TPL tpl = TPL_APPLICATION;
    // Events are numbered and no number returns, so that the use of a closed one is always noticed.
    uintptr_t lastId = 0;
    Duration earliestDue = Duration::max();
};

EventRecord* Find(EFI_EVENT id) {
    if (!id) return nullptr;
    for (EventRecord& event : Lasting<Events>().all) {
        if (event.id == id) return &event;
    }
    Violation("use of an event that is closed or was never created");
}

// Runs the highest priority first and, among equals, the one queued first, and stops at the
// current level. At TPL_APPLICATION a TPL_NOTIFY event goes before a TPL_CALLBACK one; at
// TPL_CALLBACK just the former runs. The choice is made anew each round, since a notify may change
// the queue.
void RunQueuedNotifies() {
    Events& events = Lasting<Events>();
    while (!events.queued.empty()) {
        const auto next = std::ranges::max_element(events.queued, {}, &EventRecord::tpl);
        EventRecord& event = **next;
        if (event.tpl <= events.tpl) return;
        events.queued.erase(next);
        if (event.type & EVT_NOTIFY_SIGNAL) event.signalled = false;
        const EFI_TPL previous = std::exchange(events.tpl, event.tpl);
        // The event has left the queue and is not touched after the call, so its notify may signal
        // it again or close it.
        event.notify(event.id, event.context);
        events.tpl = previous;
    }
}

// Signals that come while the notify is held back merge into one call.
void QueueNotify(EventRecord& event) {
    auto& queued = Lasting<Events>().queued;
    if (std::ranges::find(queued, &event) == queued.end()) queued.push_back(&event);
}

// Just queues the notifies; the caller runs them afterwards. So a whole group is queued before the
// first one runs, and priority decides the order. Nor can a notify close an event in the middle of
// this loop.
void MarkSignalled(EventRecord& event) {
    for (EventRecord& member : Lasting<Events>().all) {
        if (&member != &event && !(event.group && member.group == event.group)) continue;
        member.signalled = true;
        if (member.type & EVT_NOTIFY_SIGNAL) QueueNotify(member);
    }
}

EFI_TPL RaiseTPL(EFI_TPL tpl) {
    if (tpl < TaskPriority() || tpl > TPL_HIGH_LEVEL) Violation("RaiseTPL to a lower or invalid level");
    return std::exchange(Lasting<Events>().tpl, tpl);
}

void RestoreTPL(EFI_TPL tpl) {
    if (tpl > TaskPriority() || tpl < TPL_APPLICATION) Violation("RestoreTPL to a higher or invalid level");
    Lasting<Events>().tpl = tpl;
    // Notifies held back by the higher level run here, before the caller goes on.
    RunQueuedNotifies();
}

EFI_STATUS CreateEventEx(uint32_t type, EFI_TPL tpl, EFI_EVENT_NOTIFY notify, void* context, const EFI_GUID* group,
                         EFI_EVENT* id) {
    const uint32_t notifyKinds = type & (EVT_NOTIFY_SIGNAL | EVT_NOTIFY_WAIT);
    if (!id || notifyKinds == (EVT_NOTIFY_SIGNAL | EVT_NOTIFY_WAIT)) return EFI_INVALID_PARAMETER;
    // A notify at TPL_APPLICATION could not run, since RunQueuedNotifies requires a priority above
    // the current one.
    if (notifyKinds && (!notify || tpl <= TPL_APPLICATION || tpl >= TPL_HIGH_LEVEL)) return EFI_INVALID_PARAMETER;
    Events& events = Lasting<Events>();
    *id = reinterpret_cast<EFI_EVENT>(++events.lastId);
    events.all.push_back({*id, type, tpl, notify, context});
    if (group) events.all.back().group = *group;
    return EFI_SUCCESS;
}

EFI_STATUS CloseEvent(EFI_EVENT id) {
    EventRecord* event = Find(id);
    if (!event) return EFI_INVALID_PARAMETER;
    ForgetNotifyRegistrations(id);
    // Must come before the record is destroyed, or the queue would keep a dangling pointer.
    std::erase(Lasting<Events>().queued, event);
    Lasting<Events>().all.remove_if([id](const EventRecord& other) { return other.id == id; });
    return EFI_SUCCESS;
}

EFI_STATUS SignalEvent(EFI_EVENT id) {
    EventRecord* event = Find(id);
    if (!event) return EFI_INVALID_PARAMETER;
    MarkSignalled(*event);
    RunQueuedNotifies();
    return EFI_SUCCESS;
}

EFI_STATUS SetTimer(EFI_EVENT id, EFI_TIMER_DELAY type, uint64_t time) {
    EventRecord* event = Find(id);
    if (!event || !(event->type & EVT_TIMER) || type > TimerRelative) return EFI_INVALID_PARAMETER;
    // The cap keeps huge times from overflowing, and half the maximum leaves room to add Now(). A
    // time of 10,000,000 units is one second.
    const Duration delay =
        kTimerUnit * static_cast<int64_t>(std::min<uint64_t>(time, Duration::max() / 2 / kTimerUnit));
    event->period = type == TimerPeriodic ? std::max(delay, kShortestPeriod) : Duration{};
    event->due = type == TimerCancel ? std::nullopt : std::optional{Now() + delay};
    // Zero makes the next SignalDueTimers scan all timers and work out the earliest again.
    Lasting<Events>().earliestDue = {};
    return EFI_SUCCESS;
}

// Takes the signal, so a second call finds the event not ready. An event of the wait kind gets its
// notify run first as a chance to signal itself; if the caller's priority is not below the
// event's, that notify stays queued.
EFI_STATUS TakeSignal(EFI_EVENT id) {
    EventRecord* event = Find(id);
    if (!event || event->type & EVT_NOTIFY_SIGNAL) return EFI_INVALID_PARAMETER;
    if (!event->signalled && event->type & EVT_NOTIFY_WAIT) {
        QueueNotify(*event);
        RunQueuedNotifies();
    }
    return std::exchange(event->signalled, false) ? EFI_SUCCESS : EFI_NOT_READY;
}

EFI_STATUS CheckEvent(EFI_EVENT id) {
    const EFI_STATUS status = TakeSignal(id);
    // A loop that polls must cost time, or the timer it waits for would not fall due.
    if (status == EFI_NOT_READY) PassTime(kCheckTime);
    return status;
}

EFI_STATUS WaitForEvent(size_t count, EFI_EVENT* ids, size_t* index) {
    if (TaskPriority() != TPL_APPLICATION) return EFI_UNSUPPORTED;
    if (count == 0 || !ids || !index) return EFI_INVALID_PARAMETER;
    // The lowest index wins when several events are signalled. An error from TakeSignal also ends
    // the wait, with the index of the event that caused it.
    for (;; PassTime(kIdleTime)) {
        for (size_t i = 0; i < count; ++i) {
            const EFI_STATUS status = TakeSignal(ids[i]);
            if (status == EFI_NOT_READY) continue;
            *index = i;
            return status;
        }
    }
}

}  // namespace

EFI_TPL TaskPriority() { return Lasting<Events>().tpl; }

size_t EventsInUse() { return Lasting<Events>().all.size(); }

void RequireTplAtMost(EFI_TPL limit, const char* service) {
    if (TaskPriority() > limit) Violation(std::string{service} + " called at too high a task priority");
}

void SignalDueTimers() {
    Events& events = Lasting<Events>();
    if (events.tpl == TPL_HIGH_LEVEL || Now() < events.earliestDue) return;
    events.earliestDue = Duration::max();
    for (EventRecord& event : events.all) {
        if (event.due && *event.due <= Now()) {
            // A late periodic timer skips the ticks it missed: due at 10 ms with a period of 1 ms
            // but seen at 15 ms, it is next due at 15 ms, not 11.
            event.due = event.period.count() ? std::optional{std::max(*event.due + event.period, Now())} : std::nullopt;
            MarkSignalled(event);
        }
        if (event.due) events.earliestDue = std::min(events.earliestDue, *event.due);
    }
    // Waits for the loop to end, since a notify may close events or set timers, and the reset of
    // `earliestDue` in SetTimer must not be overwritten.
    RunQueuedNotifies();
}

void SetUpEvents() {
    gBS->RaiseTPL = RaiseTPL;
    gBS->RestoreTPL = RestoreTPL;
    gBS->CreateEventEx = CreateEventEx;
    gBS->CreateEvent = [](uint32_t type, EFI_TPL tpl, EFI_EVENT_NOTIFY notify, void* context, EFI_EVENT* id) {
        return CreateEventEx(type, tpl, notify, context, nullptr, id);
    };
    gBS->CloseEvent = CloseEvent;
    gBS->SignalEvent = SignalEvent;
    gBS->SetTimer = SetTimer;
    gBS->CheckEvent = CheckEvent;
    gBS->WaitForEvent = WaitForEvent;
}

}  // namespace platform
