#include "gui/raster/png_decoder.h"

#include <png.h>

#include <algorithm>
#include <bit>
#include <new>
#include <vector>

#include "gui/raster/inflate.h"
#include "gui/raster/rows.h"
#include "uefi/base/bytes.h"

namespace raster {
namespace {

constexpr int kBitsPerByte = 8;
constexpr int kRgbChannels = 3;
constexpr int kRgbaChannels = 4;

struct Palette {
    Pixel colors[PNG_MAX_PALETTE_LENGTH];
    bool opaque = true;
};

// The rows as libpng hands them out once it knows how to lay them out.
struct Layout {
    int width = 0;
    int height = 0;
    bool indexed = false;  // Indexes into the palette, packed into bytes from the left when they are narrower.
    int indexBits = kBitsPerByte;
    int channels = 1;  // Otherwise red, green, blue and perhaps alpha, a byte each.
    int passes = 1;
};

size_t IndexRowBytes(const Layout& layout) {
    return (static_cast<size_t>(layout.width) * static_cast<size_t>(layout.indexBits) + kBitsPerByte - 1) /
           kBitsPerByte;
}

void ReadFromStream(png_structp png, png_bytep data, size_t size) {
    if (static_cast<Stream*>(png_get_io_ptr(png))->Read({data, size}) != size) png_error(png, "truncated");
}

void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void OnWarning(png_structp, png_const_charp) {}

// A row of colour channels in the file's order, a byte each, becomes pixels, which may be the same memory: a row
// without alpha is widened from the back, since its pixels take more room than its channels. Gives whether every pixel
// is opaque.
bool ColorRowToPixels(const uint8_t* bytes, Pixel* row, int width, int channels) {
    if (channels == kRgbChannels) {
        if (width == 0) return true;
        const uint8_t* const last = bytes + (width - 1) * kRgbChannels;
        row[width - 1] = Argb(kOpaque, last[0], last[1], last[2]);
        // The others a word at a time: the fourth byte, the next pixel's or already a pixel, is dropped.
        for (int x = width - 2; x >= 0; --x) {
            uint32_t pixel;
            __builtin_memcpy(&pixel, bytes + x * kRgbChannels, sizeof pixel);
            row[x] = WithAlpha(__builtin_bswap32(pixel) >> kBitsPerByte, kOpaque);
        }
        return true;
    }
    bool opaque = true;
    for (int x = 0; x < width; ++x) {
        const uint8_t* const from = bytes + x * kRgbaChannels;
        const uint32_t alpha = from[3];
        const Pixel pixel = Argb(alpha, from[0], from[1], from[2]);
        opaque &= alpha == kOpaque;
        row[x] = alpha == kOpaque ? pixel : alpha == 0 ? 0 : WithAlpha(Scale(pixel, WeightOf(alpha)), alpha);
    }
    return opaque;
}

// libpng leaves the channels in the bitmap's own rows, which become pixels in place.
bool ColorRowsToPixels(Bitmap& bitmap, int channels) {
    bool opaque = true;
    for (int y = 0; y < bitmap.Height(); ++y) {
        Pixel* const row = bitmap.Row(y);
        opaque &= ColorRowToPixels(reinterpret_cast<const uint8_t*>(row), row, bitmap.Width(), channels);
    }
    return opaque && !bitmap.IsEmpty();
}

// Every index has a colour: those past the end of the file's palette are opaque black. The colours are red, green and
// blue, a byte each.
Palette MakePalette(ByteView colors, ByteView alphas) {
    const size_t colorCount = colors.size() / kRgbChannels;
    Palette palette;
    for (size_t i = 0; i < PNG_MAX_PALETTE_LENGTH; ++i) {
        const uint8_t* const color = i < colorCount ? &colors[i * kRgbChannels] : nullptr;
        const uint32_t alpha = i < alphas.size() ? alphas[i] : kOpaque;
        palette.colors[i] = Premultiply(color ? Argb(alpha, color[0], color[1], color[2]) : Argb(alpha, 0, 0, 0));
        palette.opaque &= AlphaOf(palette.colors[i]) == kOpaque;
    }
    return palette;
}

Palette ReadPalette(png_structp png, png_infop info) {
    png_colorp colors = nullptr;
    png_bytep alphas = nullptr;
    int colorCount = 0;
    int alphaCount = 0;
    png_get_PLTE(png, info, &colors, &colorCount);
    png_get_tRNS(png, info, &alphas, &alphaCount, nullptr);
    uint8_t channels[PNG_MAX_PALETTE_LENGTH * kRgbChannels];
    colorCount = std::clamp(colorCount, 0, PNG_MAX_PALETTE_LENGTH);
    for (int i = 0; i < colorCount; ++i) {
        channels[i * kRgbChannels] = colors[i].red;
        channels[i * kRgbChannels + 1] = colors[i].green;
        channels[i * kRgbChannels + 2] = colors[i].blue;
    }
    return MakePalette({channels, static_cast<size_t>(colorCount) * kRgbChannels},
                       {alphas, alphas ? static_cast<size_t>(std::clamp(alphaCount, 0, PNG_MAX_PALETTE_LENGTH)) : 0});
}

// Where the run of equal indexes that starts at x ends. Eight are compared at a time, which matters under emulation:
// our panels and backgrounds have a few long runs a row.
int RunEnd(const uint8_t* indexes, int x, int width) {
    using Eight = uint64_t;
    constexpr Eight kEveryByte = UINT64_MAX / UINT8_MAX;
    const uint8_t index = indexes[x];
    const Eight repeated = kEveryByte * index;
    int end = x + 1;
    for (; end + static_cast<int>(sizeof(Eight)) <= width; end += static_cast<int>(sizeof(Eight))) {
        Eight next;
        __builtin_memcpy(&next, indexes + end, sizeof next);
        // Little-endian: the lowest byte that differs is the first index that does.
        if (const Eight differs = next ^ repeated) return end + std::countr_zero(differs) / kBitsPerByte;
    }
    while (end < width && indexes[end] == index) ++end;
    return end;
}

void WidenRow(const Palette& palette, const uint8_t* indexes, Pixel* row, int width) {
    for (int x = 0; x < width;) {
        const int end = RunEnd(indexes, x, width);
        FillRow(row + x, end - x, palette.colors[indexes[x]]);
        x = end;
    }
}

// Each row starts with a byte a pixel, which is widened in place from the back.
void ApplyPalette(const Palette& palette, Bitmap& bitmap) {
    for (int y = 0; y < bitmap.Height(); ++y) {
        Pixel* const row = bitmap.Row(y);
#pragma GCC unroll 8
        for (int x = bitmap.Width() - 1; x >= 0; --x) row[x] = palette.colors[reinterpret_cast<const uint8_t*>(row)[x]];
    }
    bitmap.SetOpaque(palette.opaque);
}

// libpng reports an error by jumping back into the function that last set the jump, so nothing in the three functions
// that do may need a destructor.
bool ReadLayout(png_structp png, png_infop info, ImageOrigin origin, Layout& layout) {
    if (setjmp(png_jmpbuf(png))) return false;
    // Text and profile chunks are of no use here, and can inflate to any size.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_set_check_for_invalid_index(png, 0);  // Our palette has a colour for every index.
    png_set_user_limits(png, Bitmap::kMaxSide, Bitmap::kMaxSide);
    if (origin == ImageOrigin::OwnVolume) {
        png_set_crc_action(png, PNG_CRC_QUIET_USE, PNG_CRC_QUIET_USE);
        png_set_option(png, PNG_IGNORE_ADLER32, PNG_OPTION_ON);
    }

    png_read_info(png, info);
    layout.indexed = png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE;
    if (layout.indexed) {
        // Interlaced rows are filled in over several passes, in place, so they need a byte a pixel from the start.
        // Others stay packed until the rows that repeat have been left out.
        if (png_get_interlace_type(png, info) != PNG_INTERLACE_NONE) png_set_packing(png);
    } else {
        png_set_expand(png);
        png_set_strip_16(png);
        png_set_gray_to_rgb(png);
    }
    layout.passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);

    layout.width = static_cast<int>(png_get_image_width(png, info));
    layout.height = static_cast<int>(png_get_image_height(png, info));
    layout.channels = png_get_channels(png, info);
    layout.indexBits = png_get_bit_depth(png, info);
    if (layout.indexed) return png_get_rowbytes(png, info) == IndexRowBytes(layout);
    const bool fits = layout.channels == kRgbChannels || layout.channels == kRgbaChannels;
    return fits && png_get_rowbytes(png, info) == static_cast<size_t>(layout.width) * layout.channels;
}

bool ReadRowsInto(png_structp png, const Layout& layout, Bitmap& bitmap) {
    if (setjmp(png_jmpbuf(png))) return false;
    for (int pass = 0; pass < layout.passes; ++pass) {
        for (int y = 0; y < layout.height; ++y) png_read_row(png, reinterpret_cast<png_bytep>(bitmap.Row(y)), nullptr);
    }
    return true;
}

// Rows of indexes, padded with zeros to whole words so that they compare a word at a time.
int IndexRowWords(const Layout& layout) {
    return static_cast<int>((IndexRowBytes(layout) + sizeof(Pixel) - 1) / sizeof(Pixel));
}

// Spreads indexes packed from the left of each byte to a byte each.
void UnpackIndexes(const uint8_t* packed, int bits, int width, uint8_t* indexes) {
    const int perByte = kBitsPerByte / bits;
    const unsigned mask = (1u << bits) - 1;
    for (int x = 0; x < width; ++x) {
        const int shift = kBitsPerByte - bits * (x % perByte + 1);
        indexes[x] = static_cast<uint8_t>(packed[x / perByte] >> shift & mask);
    }
}

// Keeps only the rows of indexes that differ from the one above; row y is the rows[y]-th of those kept. Gives how many
// were kept, 0 on an error.
size_t ReadDistinctRows(png_structp png, const Layout& layout, Pixel* kept, uint16_t* rows) {
    if (setjmp(png_jmpbuf(png))) return 0;
    const int words = IndexRowWords(layout);
    const size_t lastByte = IndexRowBytes(layout) - 1;
    // The bits past the last pixel may hold anything, which must not keep equal rows apart.
    const int unusedBits =
        static_cast<int>((lastByte + 1) * kBitsPerByte - static_cast<size_t>(layout.width) * layout.indexBits);
    const auto usedBits = static_cast<uint8_t>(UINT8_MAX << unusedBits);
    size_t count = 0;
    for (int y = 0; y < layout.height; ++y) {
        Pixel* const row = kept + count * static_cast<size_t>(words);
        row[words - 1] = 0;
        png_read_row(png, reinterpret_cast<png_bytep>(row), nullptr);
        reinterpret_cast<uint8_t*>(row)[lastByte] &= usedBits;
        if (count == 0 || !RowsEqual(row, row - words, words)) ++count;
        rows[y] = static_cast<uint16_t>(count - 1);
    }
    return count;
}

// Widens the rows of indexes to pixels, each distinct one once where the picture keeps its repeated rows shared. Row y
// is the rows[y]-th distinct one, and indexesOf(y) gives its indexes as the file packs them.
template <typename IndexRow>
std::optional<Bitmap> WidenIndexedRows(const Layout& layout, const Palette& palette, std::unique_ptr<uint16_t[]> rows,
                                       size_t distinct, IndexRow indexesOf) {
    const bool packed = layout.indexBits < kBitsPerByte;
    std::unique_ptr<uint8_t[]> unpacked{packed ? new (std::nothrow) uint8_t[static_cast<size_t>(layout.width)]
                                               : nullptr};
    if (packed && !unpacked) return std::nullopt;
    const uint16_t* const rowOf = rows.get();
    const auto height = static_cast<size_t>(layout.height);
    const bool shared = Bitmap::SharingPays(layout.width, layout.height, height - distinct);
    Bitmap bitmap;
    if (shared ? !bitmap.AllocateSharedRows(layout.width, layout.height, std::move(rows), distinct)
               : !bitmap.AllocateUncleared(layout.width, layout.height)) {
        return std::nullopt;
    }
    for (int y = 0; y < layout.height; ++y) {
        if (shared && y > 0 && rowOf[y] == rowOf[y - 1]) continue;
        const uint8_t* indexes = indexesOf(y);
        if (packed) {
            UnpackIndexes(indexes, layout.indexBits, layout.width, unpacked.get());
            indexes = unpacked.get();
        }
        WidenRow(palette, indexes, bitmap.Row(y), layout.width);
    }
    bitmap.SetOpaque(palette.opaque);
    return bitmap;
}

// Most of our pictures are panels and bands whose rows repeat. Those are compared as indexes, as packed as the file has
// them, and only the distinct ones are widened to pixels; a picture where that saves enough keeps them shared.
std::optional<Bitmap> DecodeIndexedRows(png_structp png, png_infop info, const Layout& layout) {
    const auto words = static_cast<size_t>(IndexRowWords(layout));
    const auto height = static_cast<size_t>(layout.height);
    if (static_cast<size_t>(layout.width) * height > Bitmap::kMaxPixels) return std::nullopt;
    std::unique_ptr<Pixel[]> kept{new (std::nothrow) Pixel[words * height]};
    std::unique_ptr<uint16_t[]> rows{new (std::nothrow) uint16_t[height]};
    if (!kept || !rows) return std::nullopt;
    const size_t distinct = ReadDistinctRows(png, layout, kept.get(), rows.get());
    if (distinct == 0) return std::nullopt;
    const uint16_t* const rowOf = rows.get();
    return WidenIndexedRows(layout, ReadPalette(png, info), std::move(rows), distinct,
                            [&](int y) { return reinterpret_cast<const uint8_t*>(kept.get() + rowOf[y] * words); });
}

// The pictures that the build packs into our own volume: a palette or 8-bit colour, not interlaced, and rows without
// filters. They are inflated in one pass, without libpng, which inflates a row at a time. A file that this does not
// take goes to libpng, which decides.
namespace packed {

constexpr uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr uint32_t kHeaderChunk = 0x49484452;  // "IHDR"
constexpr uint32_t kPaletteChunk = 0x504C5445;
constexpr uint32_t kTransparencyChunk = 0x74524E53;
constexpr uint32_t kDataChunk = 0x49444154;
constexpr uint32_t kEndChunk = 0x49454E44;
constexpr uint32_t kAncillaryBit = 0x20000000;  // Lower case first letter: a chunk that a reader may skip.
constexpr size_t kHeaderBytes = 13;
constexpr uint8_t kPaletteType = 3;
constexpr uint8_t kRgbType = 2;
constexpr uint8_t kRgbaType = 6;
constexpr uint8_t kNoFilter = 0;

struct Picture {
    Layout layout;
    ByteView colors;
    ByteView alphas;
    std::vector<ByteView> data;
};

bool ReadHeader(ByteView chunk, Layout& layout) {
    ByteReader in{chunk};
    const uint32_t width = in.Be32();
    const uint32_t height = in.Be32();
    const uint8_t depth = in.U8();
    const uint8_t type = in.U8();
    const uint8_t compression = in.U8();
    const uint8_t filtering = in.U8();
    const uint8_t interlacing = in.U8();
    const bool sized = width > 0 && height > 0 && width <= Bitmap::kMaxSide && height <= Bitmap::kMaxSide &&
                       uint64_t{width} * height <= Bitmap::kMaxPixels;
    const bool indexed = type == kPaletteType && (depth == 1 || depth == 2 || depth == 4 || depth == 8);
    const bool colored = (type == kRgbType || type == kRgbaType) && depth == kBitsPerByte;
    if (!in.Ok() || !sized || (!indexed && !colored) || compression != 0 || filtering != 0 || interlacing != 0) {
        return false;
    }
    layout = {.width = static_cast<int>(width),
              .height = static_cast<int>(height),
              .indexed = indexed,
              .indexBits = depth,
              .channels = type == kRgbType    ? kRgbChannels
                          : type == kRgbaType ? kRgbaChannels
                                              : 1};
    return true;
}

std::optional<Picture> ReadChunks(ByteView file) {
    ByteReader in{file};
    if (!std::ranges::equal(in.Bytes(sizeof kSignature), kSignature)) return std::nullopt;
    Picture picture;
    for (bool first = true;; first = false) {
        const uint32_t length = in.Be32();
        const uint32_t type = in.Be32();
        const ByteView chunk = in.Bytes(length);
        in.Skip(sizeof(uint32_t));  // Our own volume needs no checksums.
        if (!in.Ok() || first != (type == kHeaderChunk)) return std::nullopt;
        const bool afterData = !picture.data.empty();
        if (type == kHeaderChunk) {
            if (chunk.size() != kHeaderBytes || !ReadHeader(chunk, picture.layout)) return std::nullopt;
        } else if (type == kPaletteChunk) {
            const size_t count = chunk.size() / kRgbChannels;
            const size_t most = std::min<size_t>(PNG_MAX_PALETTE_LENGTH, size_t{1} << picture.layout.indexBits);
            if (afterData || chunk.size() % kRgbChannels != 0 || count == 0 || count > most) return std::nullopt;
            picture.colors = chunk;
        } else if (type == kTransparencyChunk) {
            // Only a palette's: libpng turns any other into an alpha channel.
            const size_t count = picture.colors.size() / kRgbChannels;
            if (afterData || !picture.layout.indexed || chunk.size() > count) return std::nullopt;
            picture.alphas = chunk;
        } else if (type == kDataChunk) {
            picture.data.push_back(chunk);
        } else if (type == kEndChunk) {
            break;
        } else if ((type & kAncillaryBit) == 0) {
            return std::nullopt;
        }
    }
    if (picture.data.empty() || (picture.layout.indexed && picture.colors.empty())) return std::nullopt;
    return picture;
}

// Whether the rows hold the same bytes. Most rows of a panel repeat the one above, so they are compared whole: eight
// words at a time, which one branch serves.
bool BytesEqual(const uint8_t* first, const uint8_t* second, size_t count) {
    constexpr size_t kWordsAtOnce = 8;
    const auto differences = [&](size_t at) {
        uint64_t a;
        uint64_t b;
        __builtin_memcpy(&a, first + at, sizeof a);
        __builtin_memcpy(&b, second + at, sizeof b);
        return a ^ b;
    };
    size_t i = 0;
    for (; i + kWordsAtOnce * sizeof(uint64_t) <= count; i += kWordsAtOnce * sizeof(uint64_t)) {
        uint64_t any = 0;
#pragma GCC unroll kWordsAtOnce
        for (size_t word = 0; word < kWordsAtOnce; ++word) any |= differences(i + word * sizeof(uint64_t));
        if (any != 0) return false;
    }
    for (; i + sizeof(uint64_t) <= count; i += sizeof(uint64_t)) {
        if (differences(i) != 0) return false;
    }
    for (; i < count; ++i) {
        if (first[i] != second[i]) return false;
    }
    return true;
}

bool NoRowFiltered(const uint8_t* rows, size_t stride, size_t height) {
    for (size_t y = 0; y < height; ++y) {
        if (rows[y * stride] != kNoFilter) return false;
    }
    return true;
}

// Colour channels are inflated into the bitmap's own memory, with a little more room for the filters, and become
// pixels in place: rows of three channels from the bottom and the back, since their pixels take more room, rows of four
// from the top and the front, since theirs start behind them.
std::optional<Bitmap> DecodeColor(const Layout& layout, ByteView data) {
    const auto width = static_cast<size_t>(layout.width);
    const auto height = static_cast<size_t>(layout.height);
    const size_t stride = width * static_cast<size_t>(layout.channels) + 1;
    const size_t room = width * height + (height + sizeof(Pixel) - 1) / sizeof(Pixel);
    std::unique_ptr<Pixel[]> pixels{new (std::nothrow) Pixel[room]};
    if (!pixels) return std::nullopt;
    auto* const bytes = reinterpret_cast<uint8_t*>(pixels.get());
    if (!InflateZlib(data, {bytes, stride * height}) || !NoRowFiltered(bytes, stride, height)) return std::nullopt;
    bool opaque = true;
    const auto convert = [&](size_t y) {
        opaque &= ColorRowToPixels(bytes + y * stride + 1, pixels.get() + y * width, layout.width, layout.channels);
    };
    if (layout.channels == kRgbChannels) {
        for (size_t y = height; y-- > 0;) convert(y);
    } else {
        for (size_t y = 0; y < height; ++y) convert(y);
    }
    Bitmap bitmap;
    bitmap.AdoptPixels(std::move(pixels), layout.width, layout.height);
    bitmap.SetOpaque(opaque);
    return bitmap;
}

std::optional<Bitmap> Decode(ByteView file) {
    std::optional<Picture> picture = ReadChunks(file);
    if (!picture) return std::nullopt;
    const Layout& layout = picture->layout;
    Bytes joined;
    ByteView data = picture->data.front();
    if (picture->data.size() > 1) {
        for (const ByteView part : picture->data) joined.insert(joined.end(), part.begin(), part.end());
        data = joined;
    }
    if (!layout.indexed) return DecodeColor(layout, data);

    const size_t rowBytes = IndexRowBytes(layout);
    const size_t stride = rowBytes + 1;  // Each row starts with its filter.
    const auto height = static_cast<size_t>(layout.height);
    std::unique_ptr<uint8_t[]> inflated{new (std::nothrow) uint8_t[stride * height]};
    if (!inflated || !InflateZlib(data, {inflated.get(), stride * height}) ||
        !NoRowFiltered(inflated.get(), stride, height)) {
        return std::nullopt;
    }
    const auto rowAt = [&](size_t y) { return inflated.get() + y * stride + 1; };

    std::unique_ptr<uint16_t[]> rows{new (std::nothrow) uint16_t[height]};
    if (!rows) return std::nullopt;
    // The bits past the last pixel may hold anything, which must not keep equal rows apart.
    const int unusedBits =
        static_cast<int>(rowBytes * kBitsPerByte - static_cast<size_t>(layout.width) * layout.indexBits);
    const auto usedBits = static_cast<uint8_t>(UINT8_MAX << unusedBits);
    size_t distinct = 0;
    for (size_t y = 0; y < height; ++y) {
        uint8_t* const row = rowAt(y);
        row[rowBytes - 1] &= usedBits;
        if (y == 0 || !BytesEqual(row, rowAt(y - 1), rowBytes)) ++distinct;
        rows[y] = static_cast<uint16_t>(distinct - 1);
    }
    return WidenIndexedRows(layout, MakePalette(picture->colors, picture->alphas), std::move(rows), distinct,
                            [&](int y) { return rowAt(static_cast<size_t>(y)); });
}

}  // namespace packed

std::optional<Bitmap> ReadPixels(png_structp png, png_infop info, ImageOrigin origin) {
    Layout layout;
    if (!ReadLayout(png, info, origin, layout)) return std::nullopt;
    // Interlaced rows are filled in over several passes, so each needs a place of its own.
    if (layout.indexed && layout.passes == 1) return DecodeIndexedRows(png, info, layout);

    Bitmap bitmap;
    if (!bitmap.AllocateUncleared(layout.width, layout.height) || !ReadRowsInto(png, layout, bitmap)) {
        return std::nullopt;
    }
    if (layout.indexed) {
        ApplyPalette(ReadPalette(png, info), bitmap);
    } else {
        bitmap.SetOpaque(ColorRowsToPixels(bitmap, layout.channels));
    }
    return bitmap;
}

}  // namespace

std::optional<Bitmap> PngImageDecoder::Decode(Stream& stream) {
    if (const auto file = origin_ == ImageOrigin::OwnVolume ? stream.Contents() : std::nullopt) {
        if (std::optional<Bitmap> bitmap = packed::Decode(*file)) return bitmap;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    png_infop info = png_create_info_struct(png);
    png_set_read_fn(png, &stream, ReadFromStream);
    std::optional<Bitmap> bitmap = info ? ReadPixels(png, info, origin_) : std::nullopt;
    png_destroy_read_struct(&png, &info, nullptr);
    return bitmap;
}

}  // namespace raster
