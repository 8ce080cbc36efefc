/*
 * Drives the interface by polling: a pass draws the requested phases, takes at most one key and
 * one pointer report, runs the timers that are due, and releases memory when things are quiet. The
 * main loop adds page and form changes to each pass, while a modal loop nests inside a handler and
 * repeats the pass without them. Any callback may therefore run further passes before it returns,
 * so shared state is brought up to date before listeners are called. Listeners, timers and phase
 * callbacks sit in tables of raw pointers, where null marks a free slot.
 */
#include "gui/framework/event_loop.h"

#include <algorithm>

#include "gui/framework/application.h"
#include "gui/framework/clock.h"
#include "gui/framework/compositor.h"
#include "gui/framework/deferred_updates.h"
#include "gui/framework/image_cache.h"
#include "gui/framework/window_manager.h"
#include "uefi/base/heap.h"
#include "uefi/base/protocols.h"
#include "uefi/hardware.h"
#include "uefi/protocol/simple_pointer.h"

bool gProgressPass = false;

namespace {

// Kept apart from GetEventLoop so that a listener's destructor can ask whether a loop exists
// without creating one.
CEventLoop* gEventLoop = nullptr;

// Looks for the listener itself before a free slot, so adding it twice keeps one entry and still
// succeeds. False means that the table is full.
template <typename Listener, size_t kCount>
bool AddOnce(std::array<Listener*, kCount>& table, Listener* listener) {
    auto entry = std::ranges::find(table, listener);
    if (entry == table.end()) entry = std::ranges::find(table, nullptr);
    if (entry == table.end()) return false;
    *entry = listener;
    return true;
}

// Cut to 32 bits, this wraps after about 49.7 days, so times must be compared by their signed
// difference.
uint32_t Now() { return static_cast<uint32_t>(GetMilliseconds()); }

// A character or Backspace. Losing one of those changes what a field holds; a lost navigation key only stops sooner.
bool EditsText(const KeyRecord& key) {
    // Enter (0x0D) and Tab (0x09) lie below the space, so their repeats may be dropped like those
    // of an arrow.
    return key.scanCode == SCAN_NULL && (key.character >= u' ' || key.character == CHAR_BACKSPACE);
}

// The toggle state is left out: a change of Caps Lock alone does not make a key a new one.
bool IsRepeatOf(const KeyRecord& key, const KeyRecord& before) {
    return key.scanCode == before.scanCode && key.character == before.character && key.shiftState == before.shiftState;
}

}  // namespace

CEventLoop& GetEventLoop() {
    if (!gEventLoop) gEventLoop = new CEventLoop;
    return *gEventLoop;
}

PointerListener::~PointerListener() {
    if (gEventLoop) gEventLoop->RemovePointerListener(*this);
}

CEventLoop::CEventLoop() {
    if (const auto* pointer = Locate<EFI_SIMPLE_POINTER_PROTOCOL>(); pointer && pointer->Mode) {
        resolutionX_ = static_cast<uint32_t>(pointer->Mode->ResolutionX);
        resolutionY_ = static_cast<uint32_t>(pointer->Mode->ResolutionY);
    }
    keyCodeInput_ = ProtocolOn<KeyCodeInputProtocol>(gST->ConsoleInHandle);
    // Looked up only as a fallback. With neither protocol, ReadKey reports no key.
    if (!keyCodeInput_) textInputEx_ = ProtocolOn<EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL>(gST->ConsoleInHandle);
}

void CEventLoop::RunMainLoop() {
    // A quit requested before the loop starts is forgotten, and one requested during a pass takes
    // effect once that pass is complete.
    quit_ = false;
    while (!quit_) RunMainPass();
}

void CEventLoop::RunMainPass() {
    DrawAndPoll();
    ShowRequestedPage();
    ApplyFormChanges();
    GetDeferredUpdateQueue().FlushDeferredUpdates();
    if (pointerDevice_) pointerDevice_->OnPass();
}

void CEventLoop::RunModalLoop() {
    // Dialogs can nest, and they share one flag. If an inner loop ends with the flag true,
    // restoring the outer value of false keeps the outer dialog running.
    const bool outerDone = std::exchange(modalDone_, false);
    while (!modalDone_) {
        DrawAndPoll();
        GetDeferredUpdateQueue().FlushDeferredUpdates();
        // While a progress pass is on, the loop ends after a single pass instead of waiting for an
        // answer.
        modalDone_ |= gProgressPass;
    }
    modalDone_ = outerDone;
}

void CEventLoop::Draw() {
    // A page built outside a pass would otherwise be drawn once before its containers have settled.
    GetDeferredUpdateQueue().FlushDeferredUpdates();
    // Each request is cleared before its callbacks run. A layout callback that requests Paint gets
    // it in this same call, while one that requests Layout again gets it in the next.
    for (const Phase phase : {Phase::Layout, Phase::Paint, Phase::Animate}) {
        if (std::exchange(phaseRequested_[static_cast<size_t>(phase)], false)) RunPhaseCallbacks(phase);
    }
}

void CEventLoop::DrawAndPoll() {
    // Read before Draw, which clears the requests.
    const bool drawing = std::ranges::any_of(phaseRequested_, std::identity{});
    Draw();
    const bool keyed = PollKeys();
    const bool pointed = PollPointer();
    RunPeriodicTimers();
    const bool quiet = !drawing && !keyed && !pointed;
    // What hidden views give up is freed with the rest below.
    if (quiet) CView::CompactHiddenCaches();
    // The idle work runs only in a quiet pass, and while it returns true the pass does not count
    // as idle.
    const bool idle = quiet && !(idleWork_ && idleWork_());
    // A page that animates draws in every pass, and would hold on to whatever it freed for as long as it is shown.
    const uint64_t now = GetMilliseconds();
    if (idle || (!keyed && !pointed && now >= nextRelease_)) {
        nextRelease_ = now + kMostHeldWhileDrawingMs;
        GetImageCache().DropUnheldPictures();
        ReleaseIdleMemory();
    }
    hw::Pause();
}

// Returns the slot's index. Registering the same callback again takes another slot, so it would be
// called once for each.
std::optional<size_t> CEventLoop::RegisterPhaseCallback(PhaseCallback& callback, Phase phase, uint32_t argument) {
    const auto entry = std::ranges::find(phaseCallbacks_, nullptr, &PhaseEntry::callback);
    if (entry == phaseCallbacks_.end()) return std::nullopt;
    *entry = {&callback, phase, argument};
    return static_cast<size_t>(entry - phaseCallbacks_.begin());
}

void CEventLoop::RunPhaseCallbacks(Phase phase) {
    for (const PhaseEntry& entry : phaseCallbacks_) {
        if (entry.callback && entry.phase == phase) entry.callback->OnPhase(phase, entry.argument);
    }
}

bool CEventLoop::AddPeriodicTimer(PeriodicTimer& timer, uint32_t periodMs) {
    const auto entry = std::ranges::find(periodicTimers_, nullptr, &TimerEntry::timer);
    // A period of zero would keep the loop in RunPeriodicTimers from ever ending, since lastMs
    // would not advance.
    if (entry == periodicTimers_.end() || periodMs == 0) return false;
    *entry = {&timer, periodMs, Now()};
    return true;
}

void CEventLoop::RunPeriodicTimers() {
    const uint32_t now = Now();
    for (TimerEntry& entry : periodicTimers_) {
        // A handler may run a nested loop, which takes lastMs past this pass's time.
        while (entry.timer && static_cast<int32_t>(now - entry.lastMs) >= static_cast<int32_t>(entry.periodMs)) {
            // Advancing by the period, not to the present, makes up for late ticks: with period
            // 100, lastMs 1000 and now 1250, the timer fires twice and lastMs ends at 1200. It
            // advances before the call so that a nested loop does not fire the same tick again.
            entry.lastMs += entry.periodMs;
            entry.timer->OnPeriodicTimer();
        }
    }
}

bool CEventLoop::AddKeyListener(KeyListener& listener) { return AddOnce(keyListeners_, &listener); }

bool CEventLoop::AddPointerListener(PointerListener& listener) { return AddOnce(pointerListeners_, &listener); }

void CEventLoop::RemovePointerListener(const PointerListener& listener) {
    // The slot is emptied and the others stay where they are, so a listener may be removed while
    // the table is being walked.
    const auto entry = std::ranges::find(pointerListeners_, &listener);
    if (entry != pointerListeners_.end()) *entry = nullptr;
}

std::optional<KeyRecord> CEventLoop::ReadKey() {
    KeyRecord key;
    if (keyCodeInput_) {
        // A partial stroke is used up and reported as no key, so a loop that drains the keys stops
        // there until its next call.
        if (EFI_ERROR(keyCodeInput_->ReadKey(keyCodeInput_, &key)) || key.IsPartialStroke()) return std::nullopt;
        return key;
    }
    EFI_KEY_DATA data = {};
    if (!textInputEx_ || EFI_ERROR(textInputEx_->ReadKeyStrokeEx(textInputEx_, &data))) return std::nullopt;
    key.scanCode = data.Key.ScanCode;
    key.character = data.Key.UnicodeChar;
    key.shiftState = data.KeyState.KeyShiftState;
    key.toggleState = data.KeyState.KeyToggleState;
    return key;
}

bool CEventLoop::PollKeys() {
    // Keys that arrive while they are held back are queued, repeats included, and the pass counts
    // as having had no key.
    if (keysHeld_) {
        while (const auto key = ReadKey()) typedAhead_.push_back(*key);
        return false;
    }
    // Text input is read directly, but a queue left from earlier goes first to keep the order.
    const auto key = keyCodeInput_ || !typedAhead_.empty() ? TakeKey() : ReadKey();
    if (!key) return false;
    DispatchKey(*key);
    return true;
}

// The key-code protocol is emptied on every pass. A key that only repeats the one before it, as a held arrow does, is
// dropped; every other key is kept in order, so that what a person types ahead lands where it was typed.
std::optional<KeyRecord> CEventLoop::TakeKey() {
    // Repeats are recognised only within one call. Reading Down, Down, Down, a, a queues Down, a,
    // a, and the queue then gives out one key per pass.
    std::optional<KeyRecord> previous;
    while (const auto key = ReadKey()) {
        if (!previous || EditsText(*key) || !IsRepeatOf(*key, *previous)) typedAhead_.push_back(*key);
        previous = key;
    }
    if (typedAhead_.empty()) return std::nullopt;
    const KeyRecord key = typedAhead_.front();
    typedAhead_.pop_front();
    return key;
}

bool CEventLoop::TakeEscapeTypedAhead() {
    while (const auto key = ReadKey()) typedAhead_.push_back(*key);
    const auto escape = std::ranges::find(typedAhead_, SCAN_ESC, &KeyRecord::scanCode);
    if (escape == typedAhead_.end()) return false;
    // Whatever was typed before the Escape goes with it: a, Esc, b leaves only b.
    typedAhead_.erase(typedAhead_.begin(), escape + 1);
    return true;
}

void CEventLoop::DispatchKey(const KeyRecord& key) {
    SettleAllLayouts();  // Handlers find the focus and scroll by what they read of the places.
    keyRecord_ = key;
    ++keyCount_;
    ++inputCount_;
    // Translated once, so every listener gets the same action even if one of them runs a dialog
    // that replaces keyRecord_.
    const KeyActionCode action = TranslateKey(KeyRecord{key});
    for (KeyListener* const& listener : keyListeners_) {
        if (listener) listener->OnKeyAction(action);
    }
}

bool CEventLoop::PollPointer() {
    const auto report = pointerDevice_ ? pointerDevice_->Read() : std::nullopt;
    if (!report) return false;
    // The wheel acts as an arrow key, and the position and buttons in such a report are not used.
    if (report->wheelUp || report->wheelDown) {
        // With the last key's modifiers still in it, the wheel would be dead after any shortcut.
        DispatchKey({.scanCode = report->wheelUp ? SCAN_UP : SCAN_DOWN, .toggleState = keyRecord_.toggleState});
        return true;
    }

    pointerX_ = report->x;
    pointerY_ = report->y;
    if (CView* cursor = GetCompositor().GetCursorView()) cursor->SetPosition(pointerX_, pointerY_);
    DispatchButtons(*report);
    return true;
}

void CEventLoop::DispatchButtons(const PointerState& report) {
    SettleAllLayouts();
    ++inputCount_;
    // The state is brought up to date first, because a listener may run a dialog that reads further reports.
    const bool primaryWasHeld = std::exchange(primaryHeld_, report.primary);
    // The primary button overrides the secondary. If it goes down while the secondary is held,
    // listeners get PrimaryDown and then SecondaryUp; if it is released first, they get
    // SecondaryDown and then PrimaryUp.
    const bool secondaryWasHeld = std::exchange(secondaryHeld_, report.secondary && !report.primary);
    const bool anyButton = report.primary || report.secondary || report.third;

    if (report.primary) {
        TellPointerListeners(primaryWasHeld ? &PointerListener::PointerMove : &PointerListener::PrimaryDown);
    } else if (report.secondary) {
        TellPointerListeners(secondaryWasHeld ? &PointerListener::PointerMove : &PointerListener::SecondaryDown);
    } else if (report.third) {
        TellPointerListeners(&PointerListener::ThirdDown);
    }
    if (primaryWasHeld && !report.primary) TellPointerListeners(&PointerListener::PrimaryUp);
    if (secondaryWasHeld && (report.primary || !report.secondary)) TellPointerListeners(&PointerListener::SecondaryUp);
    // Sent after any release, so listeners see the pointer move with no button held.
    if (!anyButton) TellPointerListeners(&PointerListener::PointerMove);
}

void CEventLoop::TellPointerListeners(void (PointerListener::*call)(int, int)) {
    for (PointerListener* const& listener : pointerListeners_) {
        if (listener) (listener->*call)(pointerX_, pointerY_);
    }
}

void CEventLoop::ReleasePointerCaptures() {
    CWindowManager& windows = GetWindowManager();
    windows.CancelPress();
    for (PointerListener*& listener : pointerListeners_) {
        // The slot is emptied before the call, so a listener that registers itself again from
        // PrimaryUp is not wiped out afterwards. The window manager keeps its slot, as CancelPress
        // has dealt with its press.
        if (listener && listener != &windows) std::exchange(listener, nullptr)->PrimaryUp(0, 0);
    }
}

void CEventLoop::ClearPointerHover() {
    for (PointerListener* listener : pointerListeners_) {
        if (listener) listener->ForgetHover();
    }
}

void CEventLoop::RegisterFocusable(CView* view, bool enabled) { GetFocusChain().AddFocusable(view, enabled); }
void CEventLoop::FocusFirstFocusable() { GetFocusChain().FocusFirst(); }
void CEventLoop::EnsureFocus() { GetFocusChain().EnsureFocus(); }
void CEventLoop::ClearFocusChain() { GetFocusChain().Clear(); }
void CEventLoop::SetFocusView(CView* view) { GetFocusChain().SetFocus(view); }
