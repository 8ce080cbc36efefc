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

// libpng reports an error by jumping out of this function, so nothing in it may need a destructor.
bool ReadPixels(png_structp png, png_infop info, Bitmap& bitmap) {
    png_read_info(png, info);
    const bool hasAlpha =
        (png_get_color_type(png, info) & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_bgr(png);
    png_set_filler(png, kOpaque, PNG_FILLER_AFTER);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);

    const auto width = static_cast<int>(png_get_image_width(png, info));
    const auto height = static_cast<int>(png_get_image_height(png, info));
    if (!bitmap.Allocate(width, height) || png_get_rowbytes(png, info) != bitmap.RowBytes()) return false;
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < height; ++y) png_read_row(png, reinterpret_cast<png_bytep>(bitmap.Row(y)), nullptr);
    }

    bitmap.SetOpaque(true);
    if (hasAlpha) bitmap.DetectOpacity();
    if (!bitmap.IsOpaque()) PremultiplyPixels(bitmap);
    return true;
}

bool TryReadPixels(png_structp png, png_infop info, Bitmap& bitmap) {
    if (setjmp(png_jmpbuf(png))) return false;
    // Text and profile chunks are of no use here, and can inflate to any size.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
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
