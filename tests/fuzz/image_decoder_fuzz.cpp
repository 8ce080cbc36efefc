// Picture files, as they may lie on any attached drive.
#include "gui/raster/canvas.h"
#include "gui/raster/image_decoder.h"
#include "tests/platform/machine.h"
#include "tests/platform/memory.h"
#include "uefi/base/bytes.h"

#include <zlib.h>

namespace {

// Without this, nearly every change to a PNG file would end at its chunk's checksum.
void MendPngChecksums(Bytes& file) {
    ByteReader in{file};
    if (in.Be32() != 0x89504E47) return;
    in.Skip(4);
    for (;;) {
        const ByteView chunk = in.Bytes(size_t{in.Be32()} + 4);
        if (!in.Ok()) return;
        WriteAt(file, in.Position(), __builtin_bswap32(crc32(0, chunk.data(), chunk.size())));
        in.Skip(4);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::PowerOn();
    platform::FailPoolAllocationsAbove(1 << 20);
    Bytes file(data, data + size);
    MendPngChecksums(file);

    // Pictures of our own volume take another way through the PNG decoder, which must be as safe.
    for (const raster::ImageOrigin origin : {raster::ImageOrigin::Outside, raster::ImageOrigin::OwnVolume}) {
        raster::MemoryStream stream{file};
        if (const auto picture = raster::CreateImageDecoder(stream, origin)->Decode(stream)) {
            raster::Bitmap screen;
            screen.Allocate(16, 16);
            raster::Canvas{screen}.DrawBitmapRect(*picture, picture->Bounds(), screen.Bounds());
        }
    }
    return 0;
}
