#include "engine/values/nvar_store.h"

#include <utility>

#include <numeric>

#include "uefi/base/text.h"

namespace {

constexpr uint32_t kSignature = 0x5241564E;  // "NVAR"
constexpr size_t kSizeOffset = 4;
constexpr size_t kHeaderSize = 10;
constexpr uint16_t kErasedSize = 0xFFFF;
constexpr uint32_t kNoNext = 0xFFFFFF;

constexpr uint8_t kAsciiName = 0x02;
constexpr uint8_t kOwnGuid = 0x04;
constexpr uint8_t kDataOnly = 0x08;
constexpr uint8_t kExtendedHeader = 0x10;
constexpr uint8_t kValid = 0x80;
constexpr uint8_t kErasedFlags = 0xFF;

constexpr uint8_t kHasChecksum = 0x01;  // In the first byte of the extended header.

struct NvarRecord {
    uint32_t next = kNoNext;
    uint8_t flags = 0;
    std::u16string name;
    EFI_GUID guid = {};
    ByteView value;
};

// Nothing when no further record can follow.
std::optional<size_t> RecordSize(ByteView store, size_t offset) {
    const auto size = ReadAt<uint16_t>(store, offset + kSizeOffset);
    if (!size || *size == kErasedSize || *size <= kHeaderSize || !Slice(store, offset, *size)) return std::nullopt;
    return *size;
}

// What lies between the header and the extended header, which ends the record with its own length.
std::optional<ByteView> CheckedContents(ByteView record, uint8_t flags) {
    const ByteView body = record.subspan(kHeaderSize);
    if (!(flags & kExtendedHeader)) return body;
    const size_t length = LoadLittleEndian(record.last(sizeof(uint16_t)));
    if (length <= sizeof(uint16_t) || length > body.size()) return std::nullopt;
    if ((flags & kValid) && (body.last(length).front() & kHasChecksum)) {
        const size_t sum = std::accumulate(body.begin(), body.end(), flags + record.size() + (record.size() >> 8));
        if (static_cast<uint8_t>(sum) != 0) return std::nullopt;
    }
    return body.first(body.size() - length);
}

// The table of GUIDs grows downward from the end of the store.
EFI_GUID ReadGuidByNumber(ByteReader& in, ByteView store) {
    const size_t fromEnd = (in.U8() + size_t{1}) * sizeof(EFI_GUID);
    if (fromEnd <= store.size()) return *ReadAt<EFI_GUID>(store.last(fromEnd));
    in.Fail();
    return {};
}

std::optional<NvarRecord> ReadRecord(ByteView store, size_t offset) {
    const auto size = RecordSize(store, offset);
    if (!size) return std::nullopt;
    const ByteView bytes = store.subspan(offset, *size);
    ByteReader header{bytes};
    if (header.U32() != kSignature) return std::nullopt;
    header.Skip(sizeof(uint16_t));
    NvarRecord record;
    record.next = header.U24();
    record.flags = header.U8();
    const bool nextFits = record.next == kNoNext || (record.next >= *size && record.next <= store.size() - offset);
    const auto contents = CheckedContents(bytes, record.flags);
    if (record.flags == kErasedFlags || !nextFits || !contents) return std::nullopt;

    ByteReader in{*contents};
    if (!(record.flags & kDataOnly)) {
        record.guid = record.flags & kOwnGuid ? in.Guid() : ReadGuidByNumber(in, store);
        record.name = record.flags & kAsciiName ? ToUcs2(in.Ascii()) : in.Ucs2();
    }
    record.value = in.Rest();
    return in.Ok() ? std::optional{record} : std::nullopt;
}

ByteView LatestValue(ByteView store, size_t offset, NvarRecord record) {
    while (record.next != kNoNext) {
        offset += record.next;
        const auto update = ReadRecord(store, offset);
        if (!update) break;
        record = *update;
    }
    return record.value;
}

}  // namespace

NvarStore::NvarStore(ByteView image) {
    size_t next = 0;
    while (const auto size = RecordSize(image, next)) {
        const size_t offset = std::exchange(next, next + *size);
        const auto record = ReadRecord(image, offset);
        if (!record || (record->flags & (kValid | kDataOnly)) != kValid) continue;
        variables_.push_back({record->name, record->guid, LatestValue(image, offset, *record)});
    }
}

std::optional<ByteView> NvarStore::Find(std::u16string_view name, const EFI_GUID& guid) const {
    for (const Variable& variable : variables_) {
        if (variable.guid == guid && variable.name == name) return variable.value;
    }
    return std::nullopt;
}
