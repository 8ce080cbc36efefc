// Byte buffers, and the bounded reader and writer through which all outside data passes.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "uefi/types.h"

/// Zeroes memory in a way that the optimiser keeps.
void Wipe(void* memory, size_t size);

/// Zeroes each block before it goes back. Byte buffers carry variables, files and packets, among them passwords, and
/// an operating system can read the memory that boot services have freed.
template <typename T>
struct WipingAllocator {
    using value_type = T;

    WipingAllocator() = default;
    template <typename U>
    constexpr WipingAllocator(const WipingAllocator<U>&) noexcept {}

    T* allocate(size_t count) { return std::allocator<T>{}.allocate(count); }
    void deallocate(T* block, size_t count) noexcept {
        Wipe(block, count * sizeof(T));
        std::allocator<T>{}.deallocate(block, count);
    }

    friend bool operator==(const WipingAllocator&, const WipingAllocator&) = default;
};

/// Also when it grows, shrinks to fit or goes, no copy of what it held is left behind.
using Bytes = std::vector<uint8_t, WipingAllocator<uint8_t>>;
using ByteView = std::span<const uint8_t>;
using MutableByteView = std::span<uint8_t>;

/// A type whose bytes are its whole value. Views qualify for the compiler, but are never what a caller means.
template <typename T>
concept PlainData = std::is_trivially_copyable_v<T> && !std::is_pointer_v<T> && !requires(T t) {
    t.size_bytes();
}
&&!requires(T t) { t.substr(); };

template <PlainData T>
ByteView BytesOf(const T& object) {
    return {reinterpret_cast<const uint8_t*>(&object), sizeof object};
}

template <PlainData T>
MutableByteView MutableBytesOf(T& object) {
    return {reinterpret_cast<uint8_t*>(&object), sizeof object};
}

/// The bytes of the elements of a vector, span or string (without a terminator).
template <typename Container>
ByteView BytesOfElements(const Container& elements) {
    return {reinterpret_cast<const uint8_t*>(elements.data()), elements.size() * sizeof *elements.data()};
}

inline ByteView ViewBytes(const void* data, size_t size) { return {static_cast<const uint8_t*>(data), size}; }
inline Bytes ToBytes(ByteView view) { return {view.begin(), view.end()}; }

bool SameBytes(ByteView a, ByteView b);

/// Copies as much as fits and returns that count. The two may overlap.
size_t CopyBytes(MutableByteView to, ByteView from);

/// The given range, or nothing when it does not lie inside.
template <typename Byte>
std::optional<std::span<Byte>> Slice(std::span<Byte> bytes, size_t offset, size_t size) {
    if (offset > bytes.size() || size > bytes.size() - offset) return std::nullopt;
    return bytes.subspan(offset, size);
}

/// The little-endian number in up to eight bytes.
uint64_t LoadLittleEndian(ByteView bytes);

/// Fills all the bytes with the number, cut or zero-extended.
void StoreLittleEndian(MutableByteView bytes, uint64_t value);

inline void Wipe(MutableByteView bytes) { Wipe(bytes.data(), bytes.size()); }

constexpr size_t AlignUp(size_t value, size_t alignment) { return (value + alignment - 1) / alignment * alignment; }

/// Reads front to back. A read past the end yields zeros and fails the reader for good, so that a parser can read a
/// whole record and ask Ok() once.
class ByteReader {
public:
    explicit ByteReader(ByteView bytes) : bytes_(bytes) {}

    bool Ok() const { return ok_; }
    bool AtEnd() const { return Remaining() == 0; }
    size_t Position() const { return position_; }
    size_t Remaining() const { return bytes_.size() - position_; }
    void Fail() {
        ok_ = false;
        position_ = bytes_.size();
    }

    ByteView Bytes(size_t count) {
        if (count > Remaining()) {
            Fail();
            return {};
        }
        position_ += count;
        return bytes_.subspan(position_ - count, count);
    }
    ByteView Rest() { return Bytes(Remaining()); }
    void Skip(size_t count) { Bytes(count); }
    void Seek(size_t position);

    template <PlainData T>
    T Read() {
        T value{};
        const ByteView source = Bytes(sizeof value);
        if (!source.empty()) std::memcpy(static_cast<void*>(&value), source.data(), sizeof value);
        return value;
    }
    uint8_t U8() { return Read<uint8_t>(); }
    uint16_t U16() { return Read<uint16_t>(); }
    uint32_t U24() { return static_cast<uint32_t>(Number(3)); }
    uint32_t U32() { return Read<uint32_t>(); }
    uint64_t U64() { return Read<uint64_t>(); }
    uint64_t Number(size_t width) { return LoadLittleEndian(Bytes(width)); }
    uint16_t Be16() { return __builtin_bswap16(U16()); }
    uint32_t Be32() { return __builtin_bswap32(U32()); }
    EFI_GUID Guid() { return Read<EFI_GUID>(); }

    /// A text with its terminator; fails when there is none.
    std::u16string Ucs2();
    std::string Ascii();

private:
    ByteView bytes_;
    size_t position_ = 0;
    bool ok_ = true;
};

/// The record at an offset, or nothing when it does not lie inside.
template <PlainData T>
std::optional<T> ReadAt(ByteView bytes, size_t offset = 0) {
    ByteReader in{bytes};
    in.Seek(offset);
    const T value = in.Read<T>();
    return in.Ok() ? std::optional{value} : std::nullopt;
}

/// Stores a record at an offset; false, with nothing written, when it does not fit.
template <PlainData T>
bool WriteAt(MutableByteView bytes, size_t offset, const T& value) {
    const auto target = Slice(bytes, offset, sizeof value);
    if (target) CopyBytes(*target, BytesOf(value));
    return target.has_value();
}

/// The whole elements that the bytes hold.
template <PlainData T>
std::vector<T> ElementsOf(ByteView bytes) {
    std::vector<T> elements(bytes.size() / sizeof(T));
    CopyBytes({reinterpret_cast<uint8_t*>(elements.data()), elements.size() * sizeof(T)}, bytes);
    return elements;
}

/// Builds a buffer front to back.
class ByteWriter {
public:
    ByteWriter& Append(ByteView bytes);
    ByteWriter& Fill(size_t count, uint8_t value = 0);
    ByteWriter& Align(size_t alignment, uint8_t value = 0) { return Fill(AlignUp(Size(), alignment) - Size(), value); }

    template <PlainData T>
    ByteWriter& Write(const T& value) {
        return Append(BytesOf(value));
    }
    ByteWriter& U8(uint8_t value) { return Write(value); }
    ByteWriter& U16(uint16_t value) { return Write(value); }
    ByteWriter& U32(uint32_t value) { return Write(value); }
    ByteWriter& U64(uint64_t value) { return Write(value); }
    ByteWriter& Be16(uint16_t value) { return U16(__builtin_bswap16(value)); }
    ByteWriter& Be32(uint32_t value) { return U32(__builtin_bswap32(value)); }
    ByteWriter& Guid(const EFI_GUID& value) { return Write(value); }

    /// A text with its terminator.
    ByteWriter& Ucs2(std::u16string_view text) { return Append(BytesOfElements(text)).U16(0); }
    ByteWriter& Ascii(std::string_view text) { return Append(BytesOfElements(text)).U8(0); }

    size_t Size() const { return bytes_.size(); }
    MutableByteView View() { return bytes_; }
    Bytes Take() { return std::move(bytes_); }

private:
    Bytes bytes_;
};
