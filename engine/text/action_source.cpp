#include "engine/text/action_source.h"

#include "engine/boot/post/keyboard.h"
#include "engine/hooks.h"

namespace {

constexpr uint64_t kTickIntervalMs = 100;
constexpr uint64_t kKeyWaitMs = 50;

// True also when waiting is impossible, as it is above application level: a key may be there all the same.
bool WaitForKey(const KeyCodeInputProtocol& keyboard) {
    const Event timeout = Event::Timer();
    if (EFI_ERROR(timeout.StartOnce(kKeyWaitMs))) return true;
    EFI_EVENT events[] = {keyboard.WaitForKey, timeout.Get()};
    size_t index = 0;
    return EFI_ERROR(gBS->WaitForEvent(std::size(events), events, &index)) || index == 0;
}

}  // namespace

KeyActionCode Action::Code() const {
    if (Key()) return MapKeyToAction(*Key());
    return Pointer() ? MapPointerToAction(*Pointer()) : KeyActionCode::None;
}

ActionSource::ActionSource()
    : timer_(Event::Timer([](EFI_EVENT, void* self) { ++static_cast<ActionSource*>(self)->pendingTicks_; }, this)) {
    timer_.StartPeriodic(kTickIntervalMs);
}

bool ActionSource::GetAction() {
    if (!action.Empty()) return true;
    if (const uint32_t ticks = pendingTicks_.exchange(0)) {
        action = TimerTicks{ticks};
    } else if (const auto key = ReadKeyWithTimeout()) {
        action = *key;
    }
    return !action.Empty();
}

bool ActionSource::NextAction() {
    ClearAction();
    return GetAction();
}

std::optional<KeyRecord> ReadKeyWithTimeout() {
    auto* keyboard = ConsoleKeyCodeInput();
    KeyRecord key;
    if (!keyboard || !WaitForKey(*keyboard) || EFI_ERROR(ReadFirstKey(*keyboard, key))) return std::nullopt;
    return key;
}
