/*
 * Matches signatures, and serves bytes in memory through one position, which Read advances by way
 * of Skip.
 */
#include "gui/raster/stream.h"

#include "uefi/base/bytes.h"

namespace raster {

bool Stream::StartsWith(std::span<const uint8_t> signature) {
    Bytes start(signature.size());
    const bool matches = Read(start) == start.size() && SameBytes(start, signature);
    // Rewind stands first so that it runs after a mismatch too.
    return Rewind() && matches;
}

size_t MemoryStream::Read(std::span<uint8_t> buffer) { return Skip(CopyBytes(buffer, bytes_.subspan(position_))); }

size_t MemoryStream::Skip(size_t count) {
    // The position never passes the size, so this cannot wrap.
    count = std::min(count, bytes_.size() - position_);
    position_ += count;
    return count;
}

bool MemoryStream::Rewind() {
    position_ = 0;
    return true;
}

}  // namespace raster
