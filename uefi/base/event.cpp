#include "uefi/base/event.h"

namespace {

constexpr uint64_t kTimerUnitsPerMillisecond = 10'000;
constexpr size_t kMicrosecondsPerMillisecond = 1000;

Event Create(uint32_t type, EFI_TPL tpl, EFI_EVENT_NOTIFY notify, void* context, EFI_STATUS& created) {
    EFI_EVENT event = nullptr;
    created = gBS->CreateEvent(type, tpl, notify, context, &event);
    return EFI_ERROR(created) ? Event{} : Event{event};
}

Event Create(uint32_t type, EFI_TPL tpl, EFI_EVENT_NOTIFY notify, void* context) {
    EFI_STATUS unused = EFI_SUCCESS;
    return Create(type, tpl, notify, context, unused);
}

}  // namespace

Event& Event::operator=(Event&& other) noexcept {
    const Event replaced{std::exchange(event_, other.Release())};
    return *this;
}

Event Event::Timer(EFI_EVENT_NOTIFY notify, void* context, EFI_TPL tpl) {
    EFI_STATUS unused = EFI_SUCCESS;
    return Timer(notify, context, tpl, unused);
}

Event Event::OnSignal(EFI_EVENT_NOTIFY notify, void* context, EFI_TPL tpl) {
    EFI_STATUS unused = EFI_SUCCESS;
    return OnSignal(notify, context, tpl, unused);
}

Event Event::Timer(EFI_EVENT_NOTIFY notify, void* context, EFI_TPL tpl, EFI_STATUS& created) {
    return Create(notify ? EVT_TIMER | EVT_NOTIFY_SIGNAL : EVT_TIMER, tpl, notify, context, created);
}

Event Event::OnSignal(EFI_EVENT_NOTIFY notify, void* context, EFI_TPL tpl, EFI_STATUS& created) {
    return Create(EVT_NOTIFY_SIGNAL, tpl, notify, context, created);
}

Event Event::OnWait(EFI_EVENT_NOTIFY notify, void* context, EFI_TPL tpl) {
    return Create(EVT_NOTIFY_WAIT, tpl, notify, context);
}

Event Event::InGroup(const EFI_GUID& group, EFI_EVENT_NOTIFY notify, void* context) {
    EFI_EVENT event = nullptr;
    if (EFI_ERROR(gBS->CreateEventEx(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, notify, context, &group, &event))) return {};
    return Event{event};
}

Event Event::OnInstall(const EFI_GUID& protocol, EFI_EVENT_NOTIFY notify, void* context, void** registration) {
    Event event = OnSignal(notify, context);
    void* unused = nullptr;
    if (!registration) registration = &unused;
    if (!event || EFI_ERROR(gBS->RegisterProtocolNotify(&protocol, event.Get(), registration))) return {};
    return event;
}

void Event::Signal() const {
    if (event_) gBS->SignalEvent(event_);
}

void Event::Close() {
    if (EFI_EVENT event = Release()) gBS->CloseEvent(event);
}

EFI_STATUS Event::SetTimer(EFI_TIMER_DELAY type, uint64_t milliseconds) const {
    if (!event_) return EFI_INVALID_PARAMETER;
    return gBS->SetTimer(event_, type, milliseconds * kTimerUnitsPerMillisecond);
}

void SignalEventGroup(const EFI_GUID& group) {
    Event::InGroup(group, [](EFI_EVENT, void*) {}).Signal();
}

void StallMilliseconds(size_t milliseconds) { gBS->Stall(milliseconds * kMicrosecondsPerMillisecond); }

EFI_TPL CurrentTpl() {
    const EFI_TPL tpl = gBS->RaiseTPL(TPL_HIGH_LEVEL);
    gBS->RestoreTPL(tpl);
    return tpl;
}

RaisedTpl::RaisedTpl(EFI_TPL tpl) : previous_(CurrentTpl()) {
    if (tpl > previous_) gBS->RaiseTPL(tpl);
}
