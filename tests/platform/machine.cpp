/*
 * Runs firmware code on a second thread that alternates with the test's, and builds the system
 * tables in which the other parts set their services. Machine::Start only creates the thread;
 * RunUntil gives it the turn, and OnTimePassed hands the turn back once the pause condition holds.
 * The input methods pass on an input and then run the firmware through RunUntil. A program that
 * resets or halts parks its thread for good, and RunUntil then ends early.
 */
#include "tests/platform/machine.h"

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "tests/platform/clock.h"
#include "tests/platform/console.h"
#include "tests/platform/internal.h"

namespace platform {

using namespace std::chrono_literals;

namespace {

constexpr uint32_t kUefiRevision = 2 << 16 | 70;
constexpr auto kLookInterval = 1ms;
// The test's own calls are best made at application level, so a raised level gets a moment to end.
constexpr auto kRaisedLookInterval = 5ms;
// Virtual time. A call made directly on the test's thread that lets more than this pass counts as
// waiting forever.
constexpr auto kLongestDirectRun = 30min;
constexpr auto kPointerStepTime = 40ms;

struct Tables {
    EFI_SYSTEM_TABLE system;
    EFI_BOOT_SERVICES boot;
    EFI_RUNTIME_SERVICES runtime;
    std::vector<EFI_CONFIGURATION_TABLE> configuration;
};

struct Turns {
    // Guards firmwareHasTurn only. The other fields need no lock because they are touched just by
    // the thread that has the turn, and passing the turn through the mutex makes its writes
    // visible to the other.
    std::mutex mutex;
    std::condition_variable changed;
    bool firmwareHasTurn = false;

    bool machineExists = false;
    Machine::State state = Machine::State::Idle;
    std::optional<EFI_RESET_TYPE> resetType;
    std::function<bool()> shouldPause;
    bool looking = false;
    Duration lastLook{};
    Duration directRunStart{};
};

thread_local bool gOnFirmwareThread = false;

void GiveTurn(bool toFirmware) {
    Turns& turns = Lasting<Turns>();
    const std::lock_guard lock{turns.mutex};
    turns.firmwareHasTurn = toFirmware;
    turns.changed.notify_all();
}

void AwaitTurn() {
    Turns& turns = Lasting<Turns>();
    std::unique_lock lock{turns.mutex};
    // One test serves both threads: the firmware's waits for true, the test's for false.
    turns.changed.wait(lock, [&] { return turns.firmwareHasTurn == gOnFirmwareThread; });
}

void HandOver() {
    GiveTurn(!gOnFirmwareThread);
    AwaitTurn();
}

[[noreturn]] void Park(Machine::State state) {
    Lasting<Turns>().state = state;
    // The loop gives the turn straight back should the thread ever be woken again, so the code
    // after a reset or halt does not run.
    for (;;) HandOver();
}

EFI_STATUS InstallConfigurationTable(const EFI_GUID* guid, void* table) {
    auto& tables = Lasting<Tables>().configuration;
    // An old entry goes first, so a GUID appears once. A null table only removes, and answers
    // EFI_NOT_FOUND when there was nothing to remove.
    const size_t removed = std::erase_if(tables, [&](const auto& entry) { return entry.VendorGuid == *guid; });
    if (table) tables.push_back({*guid, table});
    // The vector may have moved its storage, so the pointer is published anew along with the
    // count.
    gST->ConfigurationTable = tables.data();
    gST->NumberOfTableEntries = tables.size();
    return table || removed ? EFI_SUCCESS : EFI_NOT_FOUND;
}

// The usual reflected CRC-32, low bit first, with the start value and the result inverted: the
// nine characters "123456789" give 0xCBF43926.
EFI_STATUS CalculateCrc32(const void* data, size_t size, uint32_t* crc) {
    constexpr uint32_t kPolynomial = 0xEDB88320;
    if (!data || !size || !crc) return EFI_INVALID_PARAMETER;
    uint32_t value = ~0u;
    for (const uint8_t byte : ViewBytes(data, size)) {
        value ^= byte;
        for (int bit = 0; bit < 8; ++bit) value = value >> 1 ^ (value & 1 ? kPolynomial : 0);
    }
    *crc = ~value;
    return EFI_SUCCESS;
}

void SetUpTables() {
    Tables& tables = Lasting<Tables>();
    tables.system.Hdr = {0, kUefiRevision, sizeof tables.system, 0, 0};
    tables.boot.Hdr = {0, kUefiRevision, sizeof tables.boot, 0, 0};
    tables.runtime.Hdr = {0, kUefiRevision, sizeof tables.runtime, 0, 0};
    tables.system.FirmwareVendor = u"Host test platform";
    tables.system.BootServices = &tables.boot;
    tables.system.RuntimeServices = &tables.runtime;
    // The service tables must be linked by now, since the lines below write through gBS and gRT.
    UseSystemTable(&tables.system);

    gBS->InstallConfigurationTable = InstallConfigurationTable;
    gBS->CalculateCrc32 = CalculateCrc32;
    gBS->SetWatchdogTimer = [](size_t, uint64_t, size_t, const char16_t*) { return EFI_SUCCESS; };
    gRT->ResetSystem = [](EFI_RESET_TYPE type, EFI_STATUS, size_t, const void*) { OnReset(type); };
}

}  // namespace

void Violation(const std::string& what) {
    std::fprintf(stderr, "Firmware fault: %s\nThe console shows:\n%s\n", what.c_str(), ConsoleText().c_str());
    std::abort();
}

EFI_STATUS CopyOut(ByteView value, size_t* size, void* buffer) {
    if (!size) return EFI_INVALID_PARAMETER;
    // The needed size is stored in every case, and the old one is compared. A caller with size 0
    // and no buffer for a 48-byte value gets 48 and EFI_BUFFER_TOO_SMALL, so a null buffer is an
    // error only when the given size was enough.
    if (std::exchange(*size, value.size()) < value.size()) return EFI_BUFFER_TOO_SMALL;
    if (!buffer) return EFI_INVALID_PARAMETER;
    CopyBytes({static_cast<uint8_t*>(buffer), value.size()}, value);
    return EFI_SUCCESS;
}

void OnTimePassed() {
    Turns& turns = Lasting<Turns>();
    if (!gOnFirmwareThread) {
        if (Now() - turns.directRunStart > kLongestDirectRun) Violation("a call waits for input that never comes");
        return;
    }
    const Duration interval = TaskPriority() == TPL_APPLICATION ? kLookInterval : kRaisedLookInterval;
    // The condition may itself let time pass, which leads back here; the flag keeps it from being
    // asked within itself.
    if (turns.looking || Now() - turns.lastLook < interval) return;
    turns.lastLook = Now();
    turns.looking = true;
    // This runs the test's condition on the firmware's thread, in the middle of whatever service
    // let the time pass.
    const bool pause = turns.shouldPause();
    turns.looking = false;
    if (pause) HandOver();
}

void OnReset(EFI_RESET_TYPE type) {
    Lasting<Turns>().resetType = type;
    if (gOnFirmwareThread) Park(Machine::State::Reset);
}

void OnHalt() {
    if (gOnFirmwareThread) Park(Machine::State::Halted);
    Violation("the processor halted; run such code through Machine::Start");
}

void PowerOn() {
    static bool on = false;
    if (std::exchange(on, true)) return;
    // The order counts: SetUpTables comes first because the others write into the tables, and the
    // keyboard creates events while it is set up.
    for (const auto setUp : {SetUpTables, SetUpMemory, SetUpEvents, SetUpHandles, SetUpImages, SetUpClock,
                             SetUpVariables, SetUpDisplay, SetUpConsole, SetUpKeyboard, SetUpHiiDatabase, SetUpHiiFont,
                             SetUpConfigRouting, SetUpTextServices, SetUpVolumes, SetUpReports}) {
        setUp();
    }
}

Machine::Machine() {
    PowerOn();
    // The flag is not cleared when a Machine is destroyed, so a second one in the process ends the
    // test even after the first is gone.
    if (std::exchange(Lasting<Turns>().machineExists, true)) Violation("every test needs a process of its own");
}

void Machine::Start(std::function<void()> program) {
    if (CurrentState() != State::Idle && CurrentState() != State::Returned) Violation("the last program has not ended");
    Lasting<Turns>().state = State::Running;
    std::thread{[program = std::move(program)]() mutable {
        gOnFirmwareThread = true;
        AwaitTurn();
        // The callable is moved into a temporary that dies with this statement, so its captures
        // are destroyed while the firmware still has the turn and before the state says Returned.
        std::exchange(program, nullptr)();
        Lasting<Turns>().state = State::Returned;
        // Not HandOver, which would wait for another turn; this thread is about to end.
        GiveTurn(false);
    }}.detach();
}

void Machine::RunFor(Milliseconds time) {
    (void)RunUntil([] { return false; }, time);
}

bool Machine::RunUntil(const std::function<bool()>& condition, Milliseconds limit) {
    Turns& turns = Lasting<Turns>();
    const Duration deadline = Now() + limit;
    bool met = false;
    const auto finished = [&] { return (met = condition()) || Now() >= deadline; };
    turns.shouldPause = finished;
    // Testing met first matters: when the firmware's thread saw the condition hold, it is not
    // asked again and cannot turn false. The state comes last, so a condition that came true just
    // as the firmware reset still counts.
    while (!met && !finished() && turns.state != State::Reset && turns.state != State::Halted) {
        if (turns.state == State::Running) {
            HandOver();
        } else {
            // Each idle step counts as a new direct run, so a long RunFor without a program does
            // not trip the limit in OnTimePassed.
            turns.directRunStart = Now();
            PassTime(kLookInterval);
        }
    }
    // The stored condition refers to locals of this call and must not outlive it.
    turns.shouldPause = nullptr;
    turns.directRunStart = Now();
    return met;
}

bool Machine::RunUntilShown(std::u16string_view text, Milliseconds limit) {
    return RunUntil([text] { return ConsoleShows(text); }, limit);
}

Machine::State Machine::RunToEnd(Milliseconds limit) {
    (void)RunUntil([this] { return CurrentState() != State::Running; }, limit);
    return CurrentState();
}

void Machine::RunUntilKeysRead() {
    (void)RunUntil([this] { return KeysWaiting() == 0 || CurrentState() != State::Running; });
    // Keys left over are a fault only while the program runs; one that has returned, reset or
    // halted may leave some unread.
    if (KeysWaiting() != 0 && CurrentState() == State::Running) Violation("the firmware does not read the keyboard");
    RunFor(kSettleTime);
}

void Machine::Press(std::initializer_list<Key> keys) {
    for (const Key& key : keys) {
        // One key at a time, each with its own settle time, whereas Type queues the whole text and
        // settles once.
        QueueKeys({key});
        RunUntilKeysRead();
    }
}

void Machine::Type(std::u16string_view text) {
    QueueText(text);
    RunUntilKeysRead();
}

void Machine::MovePointer(int x, int y) {
    MoveTabletTo(x, y);
    RunFor(kPointerStepTime);
}

void Machine::SetButtons(uint8_t buttons) {
    SetTabletButtons(buttons);
    RunFor(kPointerStepTime);
}

void Machine::Click(int x, int y, uint8_t button) {
    MovePointer(x, y);
    SetButtons(button);
    SetButtons(0);
    RunFor(kSettleTime);
}

void Machine::Drag(int fromX, int fromY, int toX, int toY) {
    constexpr int kSteps = 8;
    MovePointer(fromX, fromY);
    SetButtons(kLeftButton);
    for (int step = 1; step <= kSteps; ++step) {
        // Multiplying before dividing makes the last step land exactly on the target: from 0 to
        // 100 the stops are 12, 25, 37, 50, 62, 75, 87 and 100.
        MovePointer(fromX + (toX - fromX) * step / kSteps, fromY + (toY - fromY) * step / kSteps);
    }
    SetButtons(0);
    RunFor(kSettleTime);
}

void Machine::Scroll(int8_t notches) {
    TurnTabletWheel(notches);
    RunFor(kSettleTime);
}

Machine::State Machine::CurrentState() const { return Lasting<Turns>().state; }

std::optional<EFI_RESET_TYPE> Machine::ResetType() const { return Lasting<Turns>().resetType; }

}  // namespace platform
