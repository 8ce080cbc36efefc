// Owners for UEFI events and for a raised task priority.
#pragma once

#include <utility>

#include "uefi/system_table.h"

/// Closes its event when it goes. An event that could not be made is empty, and every operation on it fails.
class Event {
public:
    Event() = default;
    explicit Event(EFI_EVENT adopted) : event_(adopted) {}
    Event(Event&& other) noexcept : event_(other.Release()) {}
    Event& operator=(Event&& other) noexcept;
    ~Event() { Close(); }

    /// A timer to poll or to wait for, or with a function, one that calls it.
    static Event Timer(EFI_EVENT_NOTIFY notify = nullptr, void* context = nullptr, EFI_TPL tpl = TPL_CALLBACK);
    /// Calls the function when it is signalled.
    static Event OnSignal(EFI_EVENT_NOTIFY notify, void* context = nullptr, EFI_TPL tpl = TPL_CALLBACK);
    /// These two also say why an event could not be made.
    static Event Timer(EFI_EVENT_NOTIFY notify, void* context, EFI_TPL tpl, EFI_STATUS& created);
    static Event OnSignal(EFI_EVENT_NOTIFY notify, void* context, EFI_TPL tpl, EFI_STATUS& created);
    /// Calls the function when it is polled or waited for while not signalled.
    static Event OnWait(EFI_EVENT_NOTIFY notify, void* context = nullptr, EFI_TPL tpl = TPL_NOTIFY);
    /// Calls the function when the group is signalled.
    static Event InGroup(const EFI_GUID& group, EFI_EVENT_NOTIFY notify, void* context = nullptr);
    /// Calls the function each time that the protocol is installed.
    static Event OnInstall(const EFI_GUID& protocol, EFI_EVENT_NOTIFY notify, void* context = nullptr,
                           void** registration = nullptr);

    EFI_STATUS StartOnce(uint64_t milliseconds) const { return SetTimer(TimerRelative, milliseconds); }
    EFI_STATUS StartPeriodic(uint64_t milliseconds) const { return SetTimer(TimerPeriodic, milliseconds); }
    EFI_STATUS Cancel() const { return SetTimer(TimerCancel, 0); }

    void Signal() const;
    /// Whether the event was signalled since the last call.
    bool Poll() const { return event_ && gBS->CheckEvent(event_) == EFI_SUCCESS; }

    EFI_EVENT Get() const { return event_; }
    explicit operator bool() const { return event_ != nullptr; }
    EFI_EVENT Release() { return std::exchange(event_, nullptr); }
    void Close();

private:
    EFI_STATUS SetTimer(EFI_TIMER_DELAY type, uint64_t milliseconds) const;

    EFI_EVENT event_ = nullptr;
};

void SignalEventGroup(const EFI_GUID& group);

void StallMilliseconds(size_t milliseconds);

EFI_TPL CurrentTpl();

/// Holds the task priority at the given level, or leaves it where it is when that is higher.
class RaisedTpl {
public:
    explicit RaisedTpl(EFI_TPL tpl);
    RaisedTpl(const RaisedTpl&) = delete;
    RaisedTpl& operator=(const RaisedTpl&) = delete;
    ~RaisedTpl() { gBS->RestoreTPL(previous_); }

private:
    EFI_TPL previous_;
};
