/*
 * Builds small pictures in memory and decodes them with independent libraries, so that tests have
 * something to compare their own decoders with. BMP files are put together by hand from header,
 * palette and rows; JPEG files come from libjpeg. Its standard error handler ends the process on a
 * fatal error, so the JPEG functions have no failure result.
 */
#include "tests/support/picture_files.h"

#include <cstdio>
#include <cstdlib>
// It needs the declarations above.
#include <jpeglib.h>

#include "uefi/base/format.h"
#include "uefi/image/bmp.h"

Bytes BmpFile(ImageSize size, uint16_t bitsPerPixel, ByteView rows, const std::vector<uint32_t>& palette) {
    BmpHeader header{.width = size.width, .height = size.height, .bitsPerPixel = bitsPerPixel};
    // The palette lies between header and pixels and moves the pixels by four bytes a colour.
    header.pixelOffset += static_cast<uint32_t>(BytesOfElements(palette).size());
    header.fileSize = header.pixelOffset + static_cast<uint32_t>(rows.size());
    return ByteWriter{}.Write(header).Append(BytesOfElements(palette)).Append(rows).Take();
}

Bytes SolidBmp(ImageSize size, uint32_t colour) {
    // All pixels are index 0, the only palette entry. A width of 5 takes rows of 8 bytes.
    return BmpFile(size, 8, Bytes(AlignUp(size.width, 4) * size.height), {colour});
}

Bytes JpegFile(const JpegOptions& options) {
    jpeg_error_mgr errors;
    jpeg_compress_struct jpeg{};
    jpeg.err = jpeg_std_error(&errors);
    jpeg_create_compress(&jpeg);
    unsigned char* buffer = nullptr;
    size_t size = 0;
    jpeg_mem_dest(&jpeg, &buffer, &size);

    jpeg.image_width = options.size.width;
    jpeg.image_height = options.size.height;
    jpeg.input_components = 3;
    jpeg.in_color_space = JCS_RGB;
    // The defaults must come first, since they overwrite the settings that follow.
    jpeg_set_defaults(&jpeg);
    jpeg_set_quality(&jpeg, 90, true);
    // Choosing a colour space sets the components and their sampling anew, so it precedes the
    // sampling factors; the progressive script depends on the number of components.
    if (options.grey) jpeg_set_colorspace(&jpeg, JCS_GRAYSCALE);
    if (options.progressive) jpeg_simple_progression(&jpeg);
    jpeg.comp_info[0].h_samp_factor = options.lumaWidth;
    jpeg.comp_info[0].v_samp_factor = options.lumaHeight;
    jpeg.restart_interval = options.restartInterval;
    jpeg.write_JFIF_header = options.jfif;
    jpeg.optimize_coding = options.optimisedCodes;

    jpeg_start_compress(&jpeg, true);
    for (uint32_t y = 0; y < options.size.height; ++y) {
        Bytes row;
        for (uint32_t x = 0; x < options.size.width; ++x) {
            // Blocks of 5 by 3 pixels alternate: x = 0, y = 0 gives 50 and x = 5, y = 0 gives 200.
            const uint8_t edges = (x / 5 + y / 3) % 2 ? 200 : 50;
            row.insert(row.end(), {static_cast<uint8_t>(40 + x * 170 / options.size.width), edges,
                                   static_cast<uint8_t>(210 - y * 170 / options.size.height)});
        }
        JSAMPROW rows = row.data();
        jpeg_write_scanlines(&jpeg, &rows, 1);
    }
    jpeg_finish_compress(&jpeg);
    jpeg_destroy_compress(&jpeg);
    const Bytes file = ToBytes(ViewBytes(buffer, size));
    // libjpeg allocated the buffer with malloc and leaves it to the caller.
    std::free(buffer);
    return file;
}

Bytes DecodeWithLibjpeg(ByteView file) {
    jpeg_error_mgr errors;
    jpeg_decompress_struct jpeg{};
    jpeg.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&jpeg);
    jpeg_mem_src(&jpeg, file.data(), file.size());
    jpeg_read_header(&jpeg, true);
    // Chroma samples are repeated rather than interpolated. It must follow the header, because
    // reading that resets the decoding parameters.
    jpeg.do_fancy_upsampling = false;
    jpeg_start_decompress(&jpeg);
    const size_t rowSize = jpeg.output_width * 3;
    Bytes rgb(rowSize * jpeg.output_height);
    while (jpeg.output_scanline < jpeg.output_height) {
        JSAMPROW row = &rgb[jpeg.output_scanline * rowSize];
        jpeg_read_scanlines(&jpeg, &row, 1);
    }
    jpeg_destroy_decompress(&jpeg);
    return rgb;
}

Bytes DecodeWithPillow(ByteView file) {
    // Another python3 on the path may not see Debian's modules.
    std::string command =
        "/usr/bin/python3 -B -c 'import io, sys; from PIL import Image; "
        "picture = Image.open(io.BytesIO(bytes.fromhex(sys.argv[1]))); "
        "sys.stdout.buffer.write(picture.convert(\"RGB\").tobytes())' ";
    // The whole file travels as hexadecimal text on the command line, two characters a byte, which
    // suits small pictures only.
    for (const uint8_t byte : file) command += Format("%02X", byte);

    Bytes rgb;
    FILE* output = popen(command.c_str(), "r");
    if (!output) return rgb;
    // An int keeps the byte 0xFF apart from EOF.
    for (int byte; (byte = std::fgetc(output)) != EOF;) rgb.push_back(static_cast<uint8_t>(byte));
    pclose(output);
    return rgb;
}
