// The fixed points at which the engine is extended. The build-time table in driver/ lists what runs at each of them.
#pragma once

#include <initializer_list>
#include <span>

#include "engine/values/variables.h"

struct ControlColors;
struct KeyRecord;
struct MessageRecord;
struct PointerRecord;
enum class KeyActionCode : uint32_t;

enum class HookId : uint32_t {
    PostLogo = 0xFFFF0001,
    PostPassword,
    BeforeSetup,
    ProceedToBoot,
    EngineEntry,
    BootFlowStart,
    KeyToAction,
    PollPostKeys,
    BeforeLegacyBoot,
    AfterLegacyBoot,
    BeforeUefiBoot,
    AfterUefiBoot,
    AfterSave,
    AfterLoadDefaults,
    TimeoutTick,
    Reserved10,
    Reserved11,
    Reserved12,
    Reserved13,
    PasswordEncode,
    ControlColors,
    RejectedKey,
    AfterRestoreUserDefaults,
    AfterLoadDefaultCaches,
    AfterDiscard,
    VariableWritten,
    BootNowMenu,
    BootNowSelect,
    LoadDefaults,
    BeforeReset,
    PointerToAction,
    BootNowLaunch,
    PostScreenReady,
    SetupPages,
    AfterLogo,
    Reserved24,
    QuietBootExit,
    SetupEntered,
    Reserved27,
};
static_assert(HookId::Reserved27 == HookId{0xFFFF0027});

// Runs the functions listed for a hook, in order. A hook that has no row in the table runs the engine's default for
// it; a row that lists nothing runs nothing.
void InvokeHook(HookId id);

// The same for hooks that pass arguments; the result is the last listed function's, or 0.
uint64_t InvokeHookWithArg(HookId id, uint64_t argument);
uint64_t InvokeHookWithArgs(HookId id, uint64_t first, uint64_t second);

// True when any listed check drew on the screen.
bool CallPostPasswordHook();
// Also the notify function of the POST key timers.
void CallPollPostKeysHook(EFI_EVENT event = nullptr, void* context = nullptr);
void CallPasswordEncodeHook(std::span<char16_t> password);
void CallLoadDefaultsHook(const ValueCache& defaults, const MessageRecord* confirmation = nullptr);
KeyActionCode MapKeyToAction(const KeyRecord& key);
KeyActionCode MapPointerToAction(const PointerRecord& pointer);
ControlColors GetControlColors();

template <class Signature>
struct HookRow {
    HookId id;
    std::initializer_list<Signature*> functions;
};

// The rows, grouped by the signature of their functions.
struct HookTable {
    template <class Signature>
    using Rows = std::span<const HookRow<Signature>>;

    Rows<void()> plain;
    Rows<uint64_t(uint64_t)> withArg;
    Rows<uint64_t(uint64_t, uint64_t)> withArgs;
    Rows<bool()> passwordCheck;
    Rows<void(EFI_EVENT, void*)> keyPoll;
    Rows<void(std::span<char16_t>)> passwordEncode;
    Rows<void(const ValueCache&, const MessageRecord*)> loadDefaults;
    Rows<KeyActionCode(const KeyRecord&)> keyToAction;
    Rows<KeyActionCode(const PointerRecord&)> pointerToAction;
    Rows<ControlColors()> controlColors;
};

extern const HookTable gHookTable;

// The engine core's own hook functions.
void EncodePassword(std::span<char16_t> password);
void ClearCmosFlagBeforeReset();
void ApplyDriveFeatureBeforeReset();
