// The start of a ZIP archive: one deflated member behind its local header.
#pragma once

#include <zlib.h>

#include "uefi/base/bytes.h"

inline Bytes ZipArchive(std::string_view name, ByteView data) {
    constexpr size_t kZlibHeaderSize = 2, kZlibTrailerSize = 4;
    uLongf size = compressBound(data.size());
    Bytes stream(size);
    compress2(stream.data(), &size, data.data(), data.size(), Z_BEST_SPEED);
    const auto deflated = ByteView{stream}.subspan(kZlibHeaderSize, size - kZlibHeaderSize - kZlibTrailerSize);

    ByteWriter out;
    out.U32(0x04034B50).U16(20).U16(0).U16(Z_DEFLATED).U32(0).U32(crc32(0, data.data(), data.size()));
    out.U32(deflated.size()).U32(data.size()).U16(name.size()).U16(0);
    return out.Append(BytesOfElements(name)).Append(deflated).Take();
}
