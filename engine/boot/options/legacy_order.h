// The format of LegacyDevOrder: for each kind of legacy (BBS) device, a group that lists its devices in boot order.
#pragma once

#include "uefi/base/variable.h"

constexpr EFI_GUID kLegacyDevOrderGuid = "A56074DB-65FE-45F7-BD21-2D2BDD8E9652"_guid;
constexpr VariableId kLegacyDevOrderVariable{u"LegacyDevOrder", kLegacyDevOrderGuid};

// An index word holds a BBS table index in its low byte. Anything in its high byte disables the device.
constexpr uint16_t kDisabledLegacyDevice = 0xFF00;

constexpr bool IsDisabledIndexWord(uint16_t word) { return (word & kDisabledLegacyDevice) != 0; }
constexpr uint16_t BbsIndexOf(uint16_t word) { return word & ~kDisabledLegacyDevice; }

// Stored as a u32 type, a u16 length that counts itself and the words, and the words.
struct LegacyGroupEntry {
    static constexpr size_t kWordsOffset = 6;

    size_t offset = 0;  // Where it was read.
    uint32_t type = 0;
    std::vector<uint16_t> words;

    bool Contains(uint16_t word) const;
    void AppendTo(ByteWriter& out) const;
    // Writes the words back over those that were read.
    void StoreWordsIn(MutableByteView order) const;
};

// Nothing when the entry does not end inside the value.
std::optional<LegacyGroupEntry> ReadLegacyGroup(ByteView order, size_t offset);

struct LegacyGroups {
    std::vector<LegacyGroupEntry> entries;
    bool lengthError = false;  // The walk stopped after these entries.
};

LegacyGroups ReadLegacyGroups(ByteView order);
