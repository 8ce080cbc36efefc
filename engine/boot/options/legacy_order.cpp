#include "engine/boot/options/legacy_order.h"

#include <algorithm>

namespace {

std::optional<LegacyGroupEntry> ReadEntry(ByteReader& in) {
    const size_t offset = in.Position();
    const uint32_t type = in.U32();
    const size_t length = in.U16();
    if (length < sizeof(uint16_t)) return std::nullopt;
    const ByteView words = in.Bytes(length - sizeof(uint16_t));
    if (!in.Ok()) return std::nullopt;
    return LegacyGroupEntry{offset, type, ElementsOf<uint16_t>(words)};
}

}  // namespace

bool LegacyGroupEntry::Contains(uint16_t word) const { return std::ranges::find(words, word) != words.end(); }

void LegacyGroupEntry::AppendTo(ByteWriter& out) const {
    const ByteView bytes = BytesOfElements(words);
    out.U32(type).U16(static_cast<uint16_t>(sizeof(uint16_t) + bytes.size())).Append(bytes);
}

void LegacyGroupEntry::StoreWordsIn(MutableByteView order) const {
    const ByteView bytes = BytesOfElements(words);
    if (const auto target = Slice(order, offset + kWordsOffset, bytes.size())) CopyBytes(*target, bytes);
}

std::optional<LegacyGroupEntry> ReadLegacyGroup(ByteView order, size_t offset) {
    ByteReader in{order};
    in.Seek(offset);
    return ReadEntry(in);
}

LegacyGroups ReadLegacyGroups(ByteView order) {
    LegacyGroups groups;
    for (ByteReader in{order}; !in.AtEnd() && !groups.lengthError;) {
        auto entry = ReadEntry(in);
        groups.lengthError = !entry;
        if (entry) groups.entries.push_back(std::move(*entry));
    }
    return groups;
}
