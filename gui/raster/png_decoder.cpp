#include "gui/raster/png_decoder.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

namespace raster {
namespace {

using Palette = std::array<Pixel, PNG_MAX_PALETTE_LENGTH>;

// An index beyond the colours is opaque black, and one beyond the alphas opaque.
Palette MakePalette(std::span<const png_color> colors, std::span<const uint8_t> alphas, bool& opaque) {
    Palette palette;
    opaque = true;
    for (size_t i = 0; i < palette.size(); ++i) {
        const png_color color = i < colors.size() ? colors[i] : png_color{};
        palette[i] = Premultiply(Argb(i < alphas.size() ? alphas[i] : kOpaque, color.red, color.green, color.blue));
        opaque &= AlphaOf(palette[i]) == kOpaque;
    }
    return palette;
}

void ReadFromStream(png_structp png, png_bytep data, size_t size) {
    if (static_cast<Stream*>(png_get_io_ptr(png))->Read({data, size}) != size) png_error(png, "truncated");
}

void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnWarning(png_structp, png_const_charp) {}

void PremultiplyPixels(Bitmap& bitmap) {
    for (Pixel& pixel : std::span{bitmap.Pixels(), bitmap.ByteCount() / sizeof(Pixel)}) {
        const uint32_t alpha = AlphaOf(pixel);
        if (alpha != kOpaque) pixel = alpha == 0 ? 0 : WithAlpha(Scale(pixel, WeightOf(alpha)), alpha);
    }
}

// Each row starts with a byte a pixel, which is widened in place from the back.
void ApplyPalette(png_structp png, png_infop info, Bitmap& bitmap) {
    png_colorp colors = nullptr;
    png_bytep alphas = nullptr;
    int colorCount = 0;
    int alphaCount = 0;
    png_get_PLTE(png, info, &colors, &colorCount);
    png_get_tRNS(png, info, &alphas, &alphaCount, nullptr);

    bool opaque = true;
    const Palette palette = MakePalette({colors, static_cast<size_t>(std::max(colorCount, 0))},
                                        {alphas, static_cast<size_t>(std::max(alphaCount, 0))}, opaque);
    for (int y = 0; y < bitmap.Height(); ++y) {
        Pixel* const row = bitmap.Row(y);
#pragma GCC unroll 8
        for (int x = bitmap.Width() - 1; x >= 0; --x) row[x] = palette[reinterpret_cast<const uint8_t*>(row)[x]];
    }
    bitmap.SetOpaque(opaque);
}

// The plain kinds of file are read without libpng's general machinery, in strips from zlib into the pixels.
namespace plain {

constexpr uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr size_t kTypeSize = 4;
constexpr size_t kHeaderSize = 13;
constexpr size_t kColorSize = 3;
constexpr uint8_t kAncillaryBit = 0x20;  // In the first letter of a chunk's type.
constexpr uint8_t kPlainDepth = 8;
constexpr unsigned kBitsPerByte = 8;
constexpr size_t kStripBytes = 64 * 1024;

constexpr uint32_t TypeOf(const char (&name)[kTypeSize + 1]) {
    return static_cast<uint32_t>(name[0]) << 24 | static_cast<uint32_t>(name[1]) << 16 |
           static_cast<uint32_t>(name[2]) << 8 | static_cast<uint32_t>(name[3]);
}

enum class Filter : uint8_t { None, Sub, Up, Average, Paeth };

struct Image {
    uint32_t width = 0;
    uint32_t height = 0;
    uint8_t depth = 0;
    uint8_t colorType = 0;
    std::vector<png_color> colors;
    ByteView alphas;
    std::vector<ByteView> data;  // The image data chunks in order.

    size_t Channels() const {
        return colorType == PNG_COLOR_TYPE_PALETTE ? 1 : colorType == PNG_COLOR_TYPE_RGB ? 3 : 4;
    }
    // What the filters count as one pixel: a whole byte for smaller ones.
    size_t PixelBytes() const { return std::max<size_t>(1, Channels() * depth / kBitsPerByte); }
    size_t RowBytes() const { return (size_t{width} * Channels() * depth + kBitsPerByte - 1) / kBitsPerByte; }
};

bool ReadHeader(ByteView data, Image& image) {
    ByteReader in{data};
    image.width = in.Be32();
    image.height = in.Be32();
    image.depth = in.U8();
    image.colorType = in.U8();
    const uint8_t compression = in.U8();
    const uint8_t filter = in.U8();
    const uint8_t interlace = in.U8();
    // A palette may also be packed several indexes to the byte.
    const bool packedPalette =
        image.colorType == PNG_COLOR_TYPE_PALETTE && (image.depth == 1 || image.depth == 2 || image.depth == 4);
    const bool plainKind = image.colorType == PNG_COLOR_TYPE_PALETTE || image.colorType == PNG_COLOR_TYPE_RGB ||
                           image.colorType == PNG_COLOR_TYPE_RGBA;
    const auto fits = [](uint32_t side) { return side > 0 && side <= static_cast<uint32_t>(Bitmap::kMaxSide); };
    return in.Ok() && data.size() == kHeaderSize && ((image.depth == kPlainDepth && plainKind) || packedPalette) &&
           compression == 0 && filter == 0 && interlace == PNG_INTERLACE_NONE && fits(image.width) &&
           fits(image.height);
}

bool ReadPalette(ByteView data, Image& image) {
    if (!image.colors.empty() || data.empty() || data.size() % kColorSize != 0 ||
        data.size() > PNG_MAX_PALETTE_LENGTH * kColorSize) {
        return false;
    }
    for (size_t i = 0; i < data.size(); i += kColorSize) image.colors.push_back({data[i], data[i + 1], data[i + 2]});
    return true;
}

// The chunks up to the end of the image data, each checked as libpng checks it. Nothing when the file is not of a
// plain kind or is out of the ordinary in any way.
std::optional<Image> ReadChunks(ByteView file) {
    ByteReader in{file};
    if (!SameBytes(in.Bytes(sizeof kSignature), kSignature)) return std::nullopt;
    Image image;
    bool hasHeader = false;
    bool hasAlphas = false;
    for (;;) {
        const uint32_t length = in.Be32();
        const ByteView chunk = in.Bytes(kTypeSize + size_t{length});
        const uint32_t crc = in.Be32();
        if (!in.Ok() || length > PNG_UINT_31_MAX) return std::nullopt;
        const uint32_t type = ByteReader{chunk}.Be32();
        const ByteView data = chunk.subspan(kTypeSize);
        if (!image.data.empty() && type != TypeOf("IDAT")) return image;  // libpng reads no further either.

        const bool ancillary = chunk[0] & kAncillaryBit;
        const bool used =
            type == TypeOf("IHDR") || type == TypeOf("PLTE") || type == TypeOf("tRNS") || type == TypeOf("IDAT");
        if ((used || !ancillary) && crc32(0, chunk.data(), static_cast<uInt>(chunk.size())) != crc) return std::nullopt;
        if (!hasHeader && type != TypeOf("IHDR")) return std::nullopt;

        if (type == TypeOf("IHDR")) {
            if (hasHeader || !ReadHeader(data, image)) return std::nullopt;
            hasHeader = true;
        } else if (type == TypeOf("PLTE")) {
            if (!ReadPalette(data, image)) return std::nullopt;
        } else if (type == TypeOf("tRNS")) {
            const bool fits = image.colorType == PNG_COLOR_TYPE_PALETTE && data.size() <= image.colors.size();
            if (hasAlphas || !fits) return std::nullopt;
            image.alphas = data;
            hasAlphas = true;
        } else if (type == TypeOf("IDAT")) {
            if (image.colorType == PNG_COLOR_TYPE_PALETTE && image.colors.empty()) return std::nullopt;
            image.data.push_back(data);
        } else if (!ancillary) {
            return std::nullopt;  // The end before any image data, or a critical chunk of another kind.
        }
    }
}

uint8_t PaethPredictor(int left, int above, int aboveLeft) {
    const int estimate = left + above - aboveLeft;
    const int toLeft = std::abs(estimate - left);
    const int toAbove = std::abs(estimate - above);
    const int toAboveLeft = std::abs(estimate - aboveLeft);
    if (toLeft <= toAbove && toLeft <= toAboveLeft) return static_cast<uint8_t>(left);
    return static_cast<uint8_t>(toAbove <= toAboveLeft ? above : aboveLeft);
}

// Undoes a row's filter in place, with the row above already undone (zeros above the first).
bool Unfilter(uint8_t filter, std::span<uint8_t> row, std::span<const uint8_t> above, size_t pixelBytes) {
    switch (static_cast<Filter>(filter)) {
        case Filter::None: return true;
        case Filter::Sub:
            for (size_t i = pixelBytes; i < row.size(); ++i)
                row[i] = static_cast<uint8_t>(row[i] + row[i - pixelBytes]);
            return true;
        case Filter::Up:
            for (size_t i = 0; i < row.size(); ++i) row[i] = static_cast<uint8_t>(row[i] + above[i]);
            return true;
        case Filter::Average:
            for (size_t i = 0; i < row.size(); ++i) {
                const unsigned left = i >= pixelBytes ? row[i - pixelBytes] : 0;
                row[i] = static_cast<uint8_t>(row[i] + ((left + above[i]) >> 1));
            }
            return true;
        case Filter::Paeth:
            for (size_t i = 0; i < row.size(); ++i) {
                const bool first = i < pixelBytes;
                row[i] = static_cast<uint8_t>(row[i] + PaethPredictor(first ? 0 : row[i - pixelBytes], above[i],
                                                                      first ? 0 : above[i - pixelBytes]));
            }
            return true;
        default: return false;
    }
}

// Fills the output from the image data chunks; false when they run out or are not a sound zlib stream.
class DataReader {
public:
    explicit DataReader(std::span<const ByteView> chunks) : chunks_{chunks} {}
    ~DataReader() {
        if (started_) inflateEnd(&stream_);
    }
    DataReader(const DataReader&) = delete;
    DataReader& operator=(const DataReader&) = delete;

    bool Start() { return started_ = inflateInit(&stream_) == Z_OK; }

    bool Fill(std::span<uint8_t> output) {
        stream_.next_out = output.data();
        stream_.avail_out = static_cast<uInt>(output.size());
        while (stream_.avail_out > 0) {
            if (ended_ || !HaveInput()) return false;
            const int status = inflate(&stream_, Z_NO_FLUSH);
            ended_ = status == Z_STREAM_END;
            if (status != Z_OK && !ended_) return false;
        }
        return true;
    }

    // Whether the stream ends, checked, right after the image and its last chunk: what libpng would only warn about
    // is left to libpng.
    bool EndsCleanly() {
        uint8_t spare = 0;
        stream_.next_out = &spare;
        stream_.avail_out = 1;
        while (!ended_) {
            if (!HaveInput()) return false;
            const int status = inflate(&stream_, Z_NO_FLUSH);
            ended_ = status == Z_STREAM_END;
            if ((status != Z_OK && !ended_) || stream_.avail_out == 0) return false;
        }
        return stream_.avail_in == 0 && next_ == chunks_.size();
    }

private:
    bool HaveInput() {
        while (stream_.avail_in == 0) {
            if (next_ == chunks_.size()) return false;
            const ByteView chunk = chunks_[next_++];
            stream_.next_in = chunk.data();
            stream_.avail_in = static_cast<uInt>(chunk.size());
        }
        return true;
    }

    std::span<const ByteView> chunks_;
    size_t next_ = 0;
    z_stream stream_ = {};
    bool started_ = false;
    bool ended_ = false;
};

void ConvertRow(const Image& image, std::span<const uint8_t> row, const Palette& palette, Pixel* pixels) {
    const size_t width = image.width;
    if (image.colorType == PNG_COLOR_TYPE_PALETTE && image.depth < kPlainDepth) {
        // The first index of a byte is in its highest bits.
        const unsigned depth = image.depth;
        const unsigned mask = (1u << depth) - 1;
        for (size_t x = 0; x < width; ++x) {
            const size_t bit = x * depth;
            const unsigned shift = kBitsPerByte - depth - bit % kBitsPerByte;
            pixels[x] = palette[row[bit / kBitsPerByte] >> shift & mask];
        }
    } else if (image.colorType == PNG_COLOR_TYPE_PALETTE) {
        for (size_t x = 0; x < width; ++x) pixels[x] = palette[row[x]];
    } else if (image.colorType == PNG_COLOR_TYPE_RGB) {
        for (size_t x = 0; x < width; ++x) pixels[x] = Argb(kOpaque, row[3 * x], row[3 * x + 1], row[3 * x + 2]);
    } else {
        for (size_t x = 0; x < width; ++x) pixels[x] = Argb(row[4 * x + 3], row[4 * x], row[4 * x + 1], row[4 * x + 2]);
    }
}

std::optional<Bitmap> Decode(ByteView file) {
    const auto image = ReadChunks(file);
    if (!image) return std::nullopt;
    bool opaque = true;
    const Palette palette = MakePalette(image->colors, image->alphas, opaque);
    Bitmap bitmap;
    if (!bitmap.AllocateUncleared(static_cast<int>(image->width), static_cast<int>(image->height))) return std::nullopt;

    // zlib fills large buffers at its best speed, and a row at a time at its worst.
    const size_t pixelBytes = image->PixelBytes();
    const size_t stride = 1 + image->RowBytes();  // Each row has its filter byte first.
    const size_t stripRows = std::max<size_t>(1, kStripBytes / stride);
    std::vector<uint8_t> strip(stripRows * stride);
    std::vector<uint8_t> lastAbove(stride);  // Zeros above the first row.
    DataReader data{image->data};
    if (!data.Start()) return std::nullopt;
    for (size_t y = 0; y < image->height; y += stripRows) {
        const size_t rows = std::min(stripRows, image->height - y);
        if (!data.Fill({strip.data(), rows * stride})) return std::nullopt;
        for (size_t i = 0; i < rows; ++i) {
            const std::span<uint8_t> row{&strip[i * stride], stride};
            const std::span<const uint8_t> above =
                i == 0 ? std::span{lastAbove} : std::span{&strip[(i - 1) * stride], stride};
            if (!Unfilter(row[0], row.subspan(1), above.subspan(1), pixelBytes)) return std::nullopt;
            ConvertRow(*image, row.subspan(1), palette, bitmap.Row(static_cast<int>(y + i)));
        }
        std::copy_n(&strip[(rows - 1) * stride], stride, lastAbove.begin());
    }
    if (!data.EndsCleanly()) return std::nullopt;

    if (image->colorType == PNG_COLOR_TYPE_PALETTE) {
        bitmap.SetOpaque(opaque);
    } else {
        bitmap.DetectOpacity();
        if (!bitmap.IsOpaque()) PremultiplyPixels(bitmap);
    }
    return bitmap;
}

}  // namespace plain

// libpng reports an error by jumping out of this function, so nothing in it may need a destructor.
bool ReadPixels(png_structp png, png_infop info, Bitmap& bitmap) {
    png_read_info(png, info);
    const bool indexed = png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE;
    if (indexed) {
        png_set_packing(png);
    } else {
        png_set_expand(png);
        png_set_strip_16(png);
        png_set_gray_to_rgb(png);
        png_set_bgr(png);
        png_set_filler(png, kOpaque, PNG_FILLER_AFTER);
    }
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);

    const auto width = static_cast<int>(png_get_image_width(png, info));
    const auto height = static_cast<int>(png_get_image_height(png, info));
    if (!bitmap.AllocateUncleared(width, height)) return false;
    if (png_get_rowbytes(png, info) != bitmap.RowBytes() / (indexed ? sizeof(Pixel) : 1)) return false;
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < height; ++y) png_read_row(png, reinterpret_cast<png_bytep>(bitmap.Row(y)), nullptr);
    }

    if (indexed) {
        ApplyPalette(png, info, bitmap);
    } else {
        bitmap.DetectOpacity();
        if (!bitmap.IsOpaque()) PremultiplyPixels(bitmap);
    }
    return true;
}

bool TryReadPixels(png_structp png, png_infop info, Bitmap& bitmap) {
    if (setjmp(png_jmpbuf(png))) return false;
    // Text and profile chunks are of no use here, and can inflate to any size.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_set_check_for_invalid_index(png, 0);  // Our palette has a colour for every index.
    png_set_user_limits(png, Bitmap::kMaxSide, Bitmap::kMaxSide);
    return ReadPixels(png, info, bitmap);
}

}  // namespace

std::optional<Bitmap> DecodePlainPng(ByteView file) { return plain::Decode(file); }

std::optional<Bitmap> DecodePngWithLibpng(Stream& stream) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    png_infop info = png_create_info_struct(png);
    png_set_read_fn(png, &stream, ReadFromStream);
    Bitmap bitmap;
    const bool decoded = info && TryReadPixels(png, info, bitmap);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!decoded) return std::nullopt;
    return bitmap;
}

std::optional<Bitmap> PngImageDecoder::Decode(Stream& stream) {
    if (const auto bytes = stream.InMemory()) {
        auto bitmap = DecodePlainPng(*bytes);
        return bitmap ? std::move(bitmap) : DecodePngWithLibpng(stream);
    }
    const auto file = ReadWhole(stream);
    if (!file) return stream.Rewind() ? DecodePngWithLibpng(stream) : std::nullopt;
    if (auto bitmap = DecodePlainPng(*file)) return bitmap;
    MemoryStream bytes{*file};
    return DecodePngWithLibpng(bytes);
}

}  // namespace raster
