#include "engine/boot/post/hot_keys.h"

#include <array>

#include "engine/boot/options/launch.h"
#include "engine/boot/post/keyboard.h"
#include "engine/boot/post/post_screen.h"
#include "engine/boot_flow.h"
#include "engine/hii_strings.h"
#include "engine/post_services.h"
#include "engine/text/key_actions.h"
#include "uefi/base/format.h"
#include "uefi/base/variable.h"

Event gSecondaryPostTimer;

namespace {

constexpr VariableId kBootOptionSupport{u"BootOptionSupport"};
constexpr uint32_t kKeysSupported = 0x1;

// The modifiers in the order of their bits in a Key#### variable; the first four come as a left and a right key.
constexpr uint32_t kModifiers[] = {
    EFI_LEFT_SHIFT_PRESSED | EFI_RIGHT_SHIFT_PRESSED,
    EFI_LEFT_CONTROL_PRESSED | EFI_RIGHT_CONTROL_PRESSED,
    EFI_LEFT_ALT_PRESSED | EFI_RIGHT_ALT_PRESSED,
    EFI_LEFT_LOGO_PRESSED | EFI_RIGHT_LOGO_PRESSED,
    EFI_MENU_KEY_PRESSED,
    EFI_SYS_REQ_PRESSED,
};
constexpr size_t kModifierPairs = 4;
constexpr int kFirstModifierBit = 8;
constexpr int kKeyCountShift = 30;

constexpr DialogKey kSetupKeys[] = {{.scanCode = SCAN_DELETE}, {.scanCode = SCAN_F2}, {.character = u'.'}};
constexpr DialogKey kBootMenuKey = {.scanCode = SCAN_F8};

struct BootHotKeyEntry {
    DialogKey key;
    uint16_t optionNumber;
    uint32_t optionCrc;
};

// A board lists its own POST keys here.
constexpr std::array<KeyCheck, 0> kRegisteredKeyCheckList;

std::vector<BootHotKeyEntry> gBootHotKeys;
std::optional<uint16_t> gHotKeyBootOption;
bool gBootMenuNoticeShown = false;

std::optional<BootHotKeyEntry> ParseKeyOption(ByteView value) {
    ByteReader in{value};
    const uint32_t keyData = in.U32();
    const uint32_t optionCrc = in.U32();
    const uint16_t optionNumber = in.U16();
    in.Skip(sizeof(uint16_t));  // The keys are aligned to four bytes.

    DialogKey key{.shiftState = EFI_SHIFT_STATE_VALID};
    for (size_t i = 0; i < std::size(kModifiers); ++i) {
        if (keyData >> (kFirstModifierBit + i) & 1) key.shiftState |= kModifiers[i];
    }
    for (uint32_t i = 0; i < keyData >> kKeyCountShift; ++i) {
        key.scanCode |= in.U16();
        key.character |= in.U16();
    }
    if (!in.Ok()) return std::nullopt;
    return BootHotKeyEntry{key, optionNumber, optionCrc};
}

bool NamesUnchangedOption(const BootHotKeyEntry& entry) {
    const auto option = ReadVariable(Format(u"Boot%04X", entry.optionNumber));
    uint32_t crc = 0;
    if (option) gBS->CalculateCrc32(option->data(), option->size(), &crc);
    return crc != 0 && crc == entry.optionCrc;
}

void RequestBootMenu() {
    if (!std::exchange(gBootMenuNoticeShown, true))
        gPostServices.PrintPostText(EngineText(Str::EnteringBootMenu).c_str());
    gBootFlowRequest = BootFlowRequest::BootNowMenu;
}

void HandlePostKey(const KeyRecord& key) {
    for (const DialogKey& setupKey : kSetupKeys) {
        if (!MatchesKey(key, setupKey)) continue;
        gEnterSetupRequest = true;
        return;
    }
    if (MatchesKey(key, kBootMenuKey)) return RequestBootMenu();

    for (const BootHotKeyEntry& entry : gBootHotKeys) {
        if (!MatchesKey(key, entry.key)) continue;
        gHotKeyBootOption = entry.optionNumber;
        gBootFlowRequest = BootFlowRequest::HotKeyOption;
        return;
    }
    if (MatchRegisteredHotKey(key, kRegisteredKeyCheckList)) {
        gBootFlowRequest = BootFlowRequest::RegisteredKey;
    } else if (key.character == CHAR_TAB && key.scanCode == SCAN_NULL && gQuietBootMode != QuietBootMode::Off) {
        LeaveQuietBoot();
    }
}

}  // namespace

bool MatchShiftState(uint32_t keyState, uint32_t wantedState) {
    for (const uint32_t pair : std::span{kModifiers}.first(kModifierPairs)) {
        if ((wantedState & pair) == pair && (keyState & pair)) keyState |= pair;
    }
    return (keyState | EFI_SHIFT_STATE_VALID) == (wantedState | EFI_SHIFT_STATE_VALID);
}

bool MatchRegisteredHotKey(const KeyRecord& key, std::span<const KeyCheck> checks) {
    for (const KeyCheck check : checks) {
        if (const BootFlowHandler handler = check(key.character, key.scanCode, key.shiftState)) {
            SetRegisteredKeyHandler(handler);
            return true;
        }
    }
    return false;
}

EFI_STATUS PollPostHotKeys() {
    auto* input = ConsoleKeyCodeInput();
    if (!input) return EFI_UNSUPPORTED;
    if (!gST->ConIn || gEnterSetupRequest || gBootFlowRequest != BootFlowRequest::Normal) return EFI_SUCCESS;

    for (KeyRecord key;;) {
        const EFI_STATUS status = ReadFirstKey(*input, key);
        if (EFI_ERROR(status)) return status;
        HandlePostKey(key);
    }
}

void LoadBootHotKeys() {
    ClearBootHotKeys();
    uint32_t attributes = kVolatileVariable;
    const uint32_t support = ReadVariableAs<uint32_t>(kBootOptionSupport, &attributes).value_or(0);
    WriteVariableAs(kBootOptionSupport, attributes, support | kKeysSupported);

    for (const VariableName& variable : ListVariables()) {
        if (MatchNumberedName(variable.name, u"Key")) AddBootHotKey(variable.name);
    }
}

void ClearBootHotKeys() { gBootHotKeys.clear(); }

void AddBootHotKey(const std::u16string& variableName) {
    const auto value = ReadVariable(variableName);
    const auto entry = value ? ParseKeyOption(*value) : std::nullopt;
    if (entry && NamesUnchangedOption(*entry)) gBootHotKeys.push_back(*entry);
}

EFI_STATUS BootHotKeyOption() { return gHotKeyBootOption ? BootOptionByNumber(*gHotKeyBootOption) : EFI_NOT_FOUND; }

void CloseSecondaryPostTimer() {
    gSecondaryPostTimer.Cancel();
    gSecondaryPostTimer.Close();
}
