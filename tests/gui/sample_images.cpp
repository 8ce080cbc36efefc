/*
 * Builds complete PNG, BMP and JPEG files in memory, each from a handful of parameters. The PNG is
 * put together chunk by chunk, so that its header can disagree with its data, while the JPEG goes
 * through libjpeg.
 */
#include "tests/gui/sample_images.h"

#include <zlib.h>

#include <cstdio>
#include <cstdlib>

// It needs FILE and size_t declared first.
#include <jpeglib.h>

#include "uefi/image/bmp.h"

Bytes PngSample::Encode() const {
    ByteWriter file;
    file.Append(BytesOfElements(std::string_view{"\x89PNG\r\n\x1A\n"}));
    // The length counts the data alone, but the checksum covers the type and the data, hence the
    // joined body.
    const auto addChunk = [&file](std::string_view type, const Bytes& data) {
        const Bytes body = ByteWriter{}.Append(BytesOfElements(type)).Append(data).Take();
        file.Be32(data.size()).Append(body).Be32(crc32(0, body.data(), body.size()));
    };

    ByteWriter rows;
    // Each row is preceded by its filter byte, as PNG expects before compression.
    for (uint32_t y = 0; y < height; ++y) rows.U8(filter).Append(row);
    // It holds the upper bound on the way in, and compress replaces it with the real length, to
    // which the buffer is then cut.
    uLongf size = compressBound(rows.Size());
    Bytes packed(size);
    compress(packed.data(), &size, rows.View().data(), rows.Size());
    packed.resize(size);

    // With height 1 and claimedHeight 4, the header promises four rows while the data holds one.
    addChunk("IHDR",
             ByteWriter{}.Be32(width).Be32(claimedHeight.value_or(height)).U8(depth).U8(colorType).Fill(3).Take());
    // Order matters to a PNG reader: the palette precedes the transparency, and both precede the
    // pixels.
    if (!palette.empty()) addChunk("PLTE", palette);
    if (!alphas.empty()) addChunk("tRNS", alphas);
    addChunk("IDAT", packed);
    addChunk("IEND", {});
    return file.Take();
}

Bytes SolidBmp(uint32_t width, uint32_t height, uint32_t color) {
    BmpHeader header{.width = width, .height = height, .bitsPerPixel = 32};
    header.fileSize = sizeof header + header.RowSize() * height;
    ByteWriter file;
    file.Write(header);
    // At 32 bits a row is a multiple of four bytes, so no padding is needed between rows.
    for (uint32_t i = 0; i < width * height; ++i) file.U32(color);
    return file.Take();
}

Bytes SolidJpeg(uint32_t width, uint32_t height, uint32_t color) {
    jpeg_compress_struct jpeg;
    jpeg_error_mgr errors;
    jpeg.err = jpeg_std_error(&errors);
    jpeg_create_compress(&jpeg);
    unsigned char* data = nullptr;
    unsigned long size = 0;
    // Given a null pointer and size 0, the library allocates the buffer itself and leaves it to
    // the caller to free.
    jpeg_mem_dest(&jpeg, &data, &size);
    jpeg.image_width = width;
    jpeg.image_height = height;
    jpeg.input_components = sizeof color;
    // A little-endian 0xRRGGBB lies in memory as blue, green, red and an unused byte. This must be
    // set before jpeg_set_defaults, which reads it.
    jpeg.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&jpeg);

    jpeg_start_compress(&jpeg, TRUE);
    std::vector<uint32_t> pixels(width, color);
    auto* row = reinterpret_cast<JSAMPROW>(pixels.data());
    while (jpeg.next_scanline < height) jpeg_write_scanlines(&jpeg, &row, 1);
    // Only after this are data and size final.
    jpeg_finish_compress(&jpeg);
    jpeg_destroy_compress(&jpeg);

    const Bytes file(data, data + size);
    free(data);
    return file;
}
