// The board's key-code input protocol, on the console-input handle: key strokes together with the physical key.
#pragma once

#include "uefi/protocol/simple_text_input_ex.h"
#include "uefi/types.h"

/// Positions in the UEFI keyboard layout.
enum class PhysicalKey : uint32_t { CapsLock = 31, NumLock = 85, ScrollLock = 103 };

struct KeyRecord {
    uint16_t scanCode = SCAN_NULL;
    char16_t character = CHAR_NULL;
    uint32_t shiftState = 0;
    uint8_t toggleState = 0;
    uint8_t reserved[3] = {};
    PhysicalKey physicalKey = {};
    bool physicalKeyValid = false;
    uint8_t ps2ScanCode = 0;
    bool ps2ScanCodeValid = false;
    uint8_t reserved2 = 0;

    /// Neither a scan code nor a character, as when a modifier is pressed alone.
    constexpr bool IsEmpty() const { return scanCode == SCAN_NULL && character == CHAR_NULL; }
    constexpr bool IsPartialStroke() const { return (toggleState & EFI_KEY_STATE_EXPOSED) != 0 && IsEmpty(); }
    constexpr bool IsLockKey() const {
        return physicalKey == PhysicalKey::CapsLock || physicalKey == PhysicalKey::NumLock ||
               physicalKey == PhysicalKey::ScrollLock;
    }
};
static_assert(sizeof(KeyRecord) == 20);
static_assert(offsetof(KeyRecord, physicalKey) == 12);

struct KeyCodeInputProtocol {
    static constexpr EFI_GUID kGuid = "0ADFB62D-FF74-484C-8944-F85C4BEA87A8"_guid;

    EFI_STATUS (*Reset)(KeyCodeInputProtocol* self, bool extendedVerification);
    /// EFI_NOT_READY when no key waits. A printable character comes without the shift bits that produced it.
    EFI_STATUS (*ReadKey)(KeyCodeInputProtocol* self, KeyRecord* key);
    EFI_EVENT WaitForKey;
};
