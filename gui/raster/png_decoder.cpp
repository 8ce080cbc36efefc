#include "gui/raster/png_decoder.h"

#include <png.h>

namespace raster {
namespace {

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

    Pixel palette[PNG_MAX_PALETTE_LENGTH];
    bool opaque = true;
    for (int i = 0; i < PNG_MAX_PALETTE_LENGTH; ++i) {
        const png_color color = i < colorCount ? colors[i] : png_color{};
        palette[i] = Premultiply(Argb(i < alphaCount ? alphas[i] : kOpaque, color.red, color.green, color.blue));
        opaque &= AlphaOf(palette[i]) == kOpaque;
    }
    for (int y = 0; y < bitmap.Height(); ++y) {
        Pixel* const row = bitmap.Row(y);
#pragma GCC unroll 8
        for (int x = bitmap.Width() - 1; x >= 0; --x) row[x] = palette[reinterpret_cast<const uint8_t*>(row)[x]];
    }
    bitmap.SetOpaque(opaque);
}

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

std::optional<Bitmap> PngImageDecoder::Decode(Stream& stream) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, OnWarning);
    png_infop info = png_create_info_struct(png);
    png_set_read_fn(png, &stream, ReadFromStream);
    Bitmap bitmap;
    const bool decoded = info && TryReadPixels(png, info, bitmap);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!decoded) return std::nullopt;
    return bitmap;
}

}  // namespace raster
