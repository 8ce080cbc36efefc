// The one polling loop of the graphical front end: drawing, keys, pointer, timers and deferred updates.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>

#include "gui/framework/events.h"
#include "uefi/vendor/key_code_input.h"

struct EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL;

enum class Phase : uint8_t { Layout = 1, Paint = 2, Animate = 3 };

class PhaseCallback {
public:
    virtual void OnPhase(Phase phase, uint32_t argument) = 0;

protected:
    ~PhaseCallback() = default;
};

class PeriodicTimer {
public:
    virtual void OnPeriodicTimer() = 0;

protected:
    ~PeriodicTimer() = default;
};

class KeyListener {
public:
    virtual void OnKeyAction(KeyActionCode action) = 0;

protected:
    ~KeyListener() = default;
};

// Positions are in screen pixels. Destruction takes a listener out of the event loop.
class PointerListener {
public:
    virtual void PointerMove(int /*x*/, int /*y*/) {}
    virtual void PrimaryDown(int /*x*/, int /*y*/) {}
    virtual void PrimaryUp(int /*x*/, int /*y*/) {}
    virtual void SecondaryDown(int /*x*/, int /*y*/) {}
    virtual void SecondaryUp(int /*x*/, int /*y*/) {}
    virtual void ThirdDown(int /*x*/, int /*y*/) {}
    virtual void ForgetHover() {}

protected:
    ~PointerListener();
};

struct PointerState {
    int x = 0;
    int y = 0;
    bool primary = false;
    bool secondary = false;
    bool third = false;
    bool wheelUp = false;
    bool wheelDown = false;
};

class PointerDevice {
public:
    // Nothing when position and buttons are as they were, or the device fails.
    virtual std::optional<PointerState> Read() = 0;
    // The device's own work, done once in every pass of the main loop.
    virtual void OnPass() {}

protected:
    ~PointerDevice() = default;
};

// While it is set, RunModalLoop makes one pass and returns: a refresh of the screen during long work.
extern bool gProgressPass;

class CEventLoop {
public:
    CEventLoop();

    void RunMainLoop();
    // One pass of the main loop.
    void RunMainPass();
    // Brings the screen up to date without taking any input.
    void Draw();
    // Ends the main loop after the present pass.
    void Quit() { quit_ = true; }
    bool IsQuitting() const { return quit_; }
    // For a session that runs dialogs before its main loop, after an earlier session has quit.
    void ClearQuit() { quit_ = false; }

    // Runs passes without page switches and form changes, until EndModalLoop. Runs may nest.
    void RunModalLoop();
    // Ends the innermost modal run after the present pass.
    void EndModalLoop() { modalDone_ = true; }

    // Gives the entry's index, or nothing when all ten are taken.
    std::optional<size_t> RegisterPhaseCallback(PhaseCallback& callback, Phase phase, uint32_t argument);
    // Has the phase run when the loop next comes to it.
    void RequestPhase(Phase phase) { phaseRequested_[static_cast<size_t>(phase)] = true; }
    bool IsPhaseRequested(Phase phase) const { return phaseRequested_[static_cast<size_t>(phase)]; }
    void RunPhaseCallbacks(Phase phase);

    // The three are false when their table is full. Adding a pointer listener twice does no harm.
    bool AddPeriodicTimer(PeriodicTimer& timer, uint32_t periodMs);
    bool AddKeyListener(KeyListener& listener);
    bool AddPointerListener(PointerListener& listener);
    void RemovePointerListener(const PointerListener& listener);
    void RunPeriodicTimers();

    // Work done a piece at a time, one piece on each pass with nothing to draw and no input. The function gives
    // whether it found a piece to do; memory goes back to the firmware only on passes that it leaves alone.
    using IdleWork = bool (*)();
    void SetIdleWork(IdleWork work) { idleWork_ = work; }

    // True when there was a key. Of the keys that wait together, only the first and those that edit a text count:
    // key repeat cannot pile up behind a slow pass, and what the user types fast is not lost.
    bool PollKeys();
    void DispatchKey(const KeyRecord& key);
    // While keys are held, as during long work whose passes only draw, what is typed waits for the passes after.
    void HoldKeys(bool hold) { keysHeld_ = hold; }
    // Takes an Esc, and what came before it, out of the keys that wait. True when there was one.
    bool TakeEscapeTypedAhead();
    // The key being dispatched, or the last one.
    const KeyRecord& GetKeyRecord() const { return keyRecord_; }
    // Grows with every key dispatched, so that a caller can tell whether a pass took one.
    uint64_t GetKeyCount() const { return keyCount_; }
    // Grows with every key and every pointer report dispatched: while it stays, the user has done nothing.
    uint64_t GetInputCount() const { return inputCount_; }
    bool HasKeyCodeInput() const { return keyCodeInput_ != nullptr; }

    // True when there was a report.
    bool PollPointer();
    PointerDevice* GetPointerDevice() const { return pointerDevice_; }
    void SetPointerDevice(PointerDevice* device) { pointerDevice_ = device; }
    int GetPointerX() const { return pointerX_; }
    int GetPointerY() const { return pointerY_; }
    // Counts per millimetre of the platform's relative pointer; 0 without one.
    uint32_t GetResolutionX() const { return resolutionX_; }
    uint32_t GetResolutionY() const { return resolutionY_; }
    bool IsPrimaryHeld() const { return primaryHeld_; }
    // So that the press which opened a dialog does not count as held inside it.
    void ForgetPrimaryButton() { primaryHeld_ = false; }
    // Ends any press without a click, and drops every pointer listener but the window manager.
    void ReleasePointerCaptures();
    void ClearPointerHover();

    void RegisterFocusable(CView* view, bool enabled);
    void FocusFirstFocusable();
    void EnsureFocus();
    void ClearFocusChain();
    void SetFocusView(CView* view);

private:
    static constexpr size_t kListeners = 5;
    static constexpr size_t kPeriodicTimers = 20;
    static constexpr size_t kPhaseCallbacks = 10;

    struct TimerEntry {
        PeriodicTimer* timer = nullptr;
        uint32_t periodMs = 0;
        uint32_t lastMs = 0;
    };
    struct PhaseEntry {
        PhaseCallback* callback = nullptr;
        Phase phase = Phase::Layout;
        uint32_t argument = 0;
    };

    void DrawAndPoll();
    std::optional<KeyRecord> ReadKey();
    std::optional<KeyRecord> TakeKey();
    void DispatchButtons(const PointerState& report);
    void TellPointerListeners(void (PointerListener::*call)(int, int));

    bool quit_ = false;
    bool modalDone_ = false;
    std::array<bool, static_cast<size_t>(Phase::Animate) + 1> phaseRequested_ = {};
    std::array<PhaseEntry, kPhaseCallbacks> phaseCallbacks_ = {};
    std::array<TimerEntry, kPeriodicTimers> periodicTimers_ = {};
    std::array<KeyListener*, kListeners> keyListeners_ = {};
    std::array<PointerListener*, kListeners> pointerListeners_ = {};

    IdleWork idleWork_ = nullptr;
    // Memory that was freed is given back at the latest this long after the last time, while no input comes.
    static constexpr uint64_t kMostHeldWhileDrawingMs = 500;
    uint64_t nextRelease_ = 0;

    KeyCodeInputProtocol* keyCodeInput_ = nullptr;
    EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL* textInputEx_ = nullptr;
    bool keysHeld_ = false;
    std::deque<KeyRecord> typedAhead_;  // Read in an earlier pass, or during long work.
    KeyRecord keyRecord_ = {};
    uint64_t keyCount_ = 0;
    uint64_t inputCount_ = 0;

    PointerDevice* pointerDevice_ = nullptr;
    int pointerX_ = 0;
    int pointerY_ = 0;
    uint32_t resolutionX_ = 0;
    uint32_t resolutionY_ = 0;
    bool primaryHeld_ = false;
    bool secondaryHeld_ = false;
};

CEventLoop& GetEventLoop();
