#include "gui/raster/png_decoder.h"

#include <png.h>

#include <bit>
#include <new>

#include "gui/raster/rows.h"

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

// libpng leaves the channels in the file's order, a byte each, and each row becomes pixels in place: one without alpha
// from the back, since its pixels take more room than its channels. Gives whether every pixel is opaque.
bool ColorRowsToPixels(Bitmap& bitmap, int channels) {
    bool opaque = true;
    for (int y = 0; y < bitmap.Height(); ++y) {
        Pixel* const row = bitmap.Row(y);
        const auto* const bytes = reinterpret_cast<const uint8_t*>(row);
        if (channels == kRgbChannels) {
            for (int x = bitmap.Width() - 1; x >= 0; --x) {
                const uint8_t* const from = bytes + x * kRgbChannels;
                row[x] = Argb(kOpaque, from[0], from[1], from[2]);
            }
            continue;
        }
        for (int x = 0; x < bitmap.Width(); ++x) {
            const uint8_t* const from = bytes + x * kRgbaChannels;
            const uint32_t alpha = from[3];
            const Pixel pixel = Argb(alpha, from[0], from[1], from[2]);
            opaque &= alpha == kOpaque;
            row[x] = alpha == kOpaque ? pixel : alpha == 0 ? 0 : WithAlpha(Scale(pixel, WeightOf(alpha)), alpha);
        }
    }
    return opaque && !bitmap.IsEmpty();
}

// Every index has a colour: those past the end of the file's palette are opaque black.
Palette ReadPalette(png_structp png, png_infop info) {
    png_colorp colors = nullptr;
    png_bytep alphas = nullptr;
    int colorCount = 0;
    int alphaCount = 0;
    png_get_PLTE(png, info, &colors, &colorCount);
    png_get_tRNS(png, info, &alphas, &alphaCount, nullptr);

    Palette palette;
    for (int i = 0; i < PNG_MAX_PALETTE_LENGTH; ++i) {
        const png_color color = i < colorCount ? colors[i] : png_color{};
        palette.colors[i] = Premultiply(Argb(i < alphaCount ? alphas[i] : kOpaque, color.red, color.green, color.blue));
        palette.opaque &= AlphaOf(palette.colors[i]) == kOpaque;
    }
    return palette;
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

// Most of our pictures are panels and bands whose rows repeat. Those are compared as indexes, as packed as the file has
// them, and only the distinct ones are widened to pixels; a picture where that saves enough keeps them shared.
std::optional<Bitmap> DecodeIndexedRows(png_structp png, png_infop info, const Layout& layout) {
    const auto words = static_cast<size_t>(IndexRowWords(layout));
    const auto height = static_cast<size_t>(layout.height);
    if (static_cast<size_t>(layout.width) * height > Bitmap::kMaxPixels) return std::nullopt;
    std::unique_ptr<Pixel[]> kept{new (std::nothrow) Pixel[words * height]};
    std::unique_ptr<uint16_t[]> rows{new (std::nothrow) uint16_t[height]};
    const bool packed = layout.indexBits < kBitsPerByte;
    std::unique_ptr<uint8_t[]> unpacked{packed ? new (std::nothrow) uint8_t[static_cast<size_t>(layout.width)]
                                               : nullptr};
    if (!kept || !rows || (packed && !unpacked)) return std::nullopt;
    const size_t distinct = ReadDistinctRows(png, layout, kept.get(), rows.get());
    if (distinct == 0) return std::nullopt;

    const uint16_t* const rowOf = rows.get();
    const bool shared = Bitmap::SharingPays(layout.width, layout.height, height - distinct);
    Bitmap bitmap;
    if (shared ? !bitmap.AllocateSharedRows(layout.width, layout.height, std::move(rows), distinct)
               : !bitmap.AllocateUncleared(layout.width, layout.height)) {
        return std::nullopt;
    }
    const Palette palette = ReadPalette(png, info);
    for (int y = 0; y < layout.height; ++y) {
        if (shared && y > 0 && rowOf[y] == rowOf[y - 1]) continue;
        const auto* indexes = reinterpret_cast<const uint8_t*>(kept.get() + rowOf[y] * words);
        if (packed) {
            UnpackIndexes(indexes, layout.indexBits, layout.width, unpacked.get());
            indexes = unpacked.get();
        }
        WidenRow(palette, indexes, bitmap.Row(y), layout.width);
    }
    bitmap.SetOpaque(palette.opaque);
    return bitmap;
}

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
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    png_infop info = png_create_info_struct(png);
    png_set_read_fn(png, &stream, ReadFromStream);
    std::optional<Bitmap> bitmap = info ? ReadPixels(png, info, origin_) : std::nullopt;
    png_destroy_read_struct(&png, &info, nullptr);
    return bitmap;
}

}  // namespace raster
