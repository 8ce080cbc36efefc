#include "uefi/base/bytes.h"

#include <algorithm>

bool SameBytes(ByteView a, ByteView b) { return std::equal(a.begin(), a.end(), b.begin(), b.end()); }

size_t CopyBytes(MutableByteView to, ByteView from) {
    const size_t count = std::min(to.size(), from.size());
    if (count > 0) std::memmove(to.data(), from.data(), count);
    return count;
}

uint64_t LoadLittleEndian(ByteView bytes) {
    uint64_t value = 0;
    CopyBytes(MutableBytesOf(value), bytes);
    return value;
}

void StoreLittleEndian(MutableByteView bytes, uint64_t value) {
    std::fill(bytes.begin(), bytes.end(), 0);
    CopyBytes(bytes, BytesOf(value));
}

void Wipe(void* memory, size_t size) {
    if (size == 0) return;
    std::memset(memory, 0, size);
    // The memory is about to be freed or left, which would let the compiler drop the stores.
    asm volatile("" : : "r"(memory) : "memory");
}

void ByteReader::Seek(size_t position) {
    if (!ok_ || position > bytes_.size()) return Fail();
    position_ = position;
}

std::u16string ByteReader::Ucs2() {
    std::u16string text;
    while (const char16_t unit = U16()) text += unit;
    return ok_ ? text : u"";
}

std::string ByteReader::Ascii() {
    std::string text;
    while (const char unit = static_cast<char>(U8())) text += unit;
    return ok_ ? text : "";
}

ByteWriter& ByteWriter::Append(ByteView bytes) {
    const size_t start = Size();
    Fill(bytes.size());
    CopyBytes(View().subspan(start), bytes);
    return *this;
}

ByteWriter& ByteWriter::Fill(size_t count, uint8_t value) {
    bytes_.resize(Size() + count, value);
    return *this;
}
