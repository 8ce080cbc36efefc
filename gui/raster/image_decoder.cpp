#include "gui/raster/image_decoder.h"

#include "gui/raster/png_decoder.h"
#include "uefi/base/pool.h"
#include "uefi/image/bmp.h"
#include "uefi/image/jpeg.h"

namespace raster {
namespace {

constexpr uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr uint8_t kJpegSignature[] = {0xFF, 0xD8, 0xFF};

std::optional<Bytes> ReadWhole(Stream& stream) {
    auto data = TryAllocateBytes(stream.Length());
    if (data && stream.Read(*data) != data->size()) return std::nullopt;
    return data;
}

std::optional<Bitmap> MakeOpaqueBitmap(ImageSize size) {
    Bitmap bitmap;
    if (size.IsEmpty() || !size.FitsIn({Bitmap::kMaxSide, Bitmap::kMaxSide}) ||
        !bitmap.Allocate(static_cast<int>(size.width), static_cast<int>(size.height))) {
        return std::nullopt;
    }
    bitmap.SetOpaque(true);
    return bitmap;
}

class BmpImageDecoder final : public ImageDecoder {
public:
    ImageFormat Format() const override { return ImageFormat::Bmp; }

    std::optional<Bitmap> Decode(Stream& stream) override {
        const auto file = ReadWhole(stream);
        const auto header = file && IsBmpFile(*file) ? ReadAt<BmpHeader>(*file) : std::nullopt;
        if (!header) return std::nullopt;
        const ImageSize size{header->width, header->height};
        auto bitmap = MakeOpaqueBitmap(size);
        if (!bitmap) return std::nullopt;

        DecodedImage image;
        image.pixels = {reinterpret_cast<BltPixel*>(bitmap->Pixels()), size.PixelCount()};
        if (EFI_ERROR(DecodeBmpImage(*file, image))) return std::nullopt;
        for (BltPixel& pixel : image.pixels) pixel.Reserved = kOpaque;
        return bitmap;
    }
};

class CJpegImageDecoder final : public ImageDecoder {
public:
    ImageFormat Format() const override { return ImageFormat::Jpeg; }

    std::optional<Bitmap> Decode(Stream& stream) override {
        constexpr size_t kRgbBytes = 3;
        const auto file = ReadWhole(stream);
        const auto size = file ? ScanJpegMarkersKit(*file) : std::nullopt;
        auto bitmap = size ? MakeOpaqueBitmap(*size) : std::nullopt;
        if (!bitmap) return std::nullopt;

        const ImageSize padded{PadJpegSide(size->width), PadJpegSide(size->height)};
        auto rgb = TryAllocateBytes(padded.PixelCount() * kRgbBytes);
        if (!rgb || !DecodeJpegToRgb24(*file, *rgb, padded.width, padded.height)) return std::nullopt;
        for (int y = 0; y < bitmap->Height(); ++y) {
            const uint8_t* from = &(*rgb)[static_cast<size_t>(y) * padded.width * kRgbBytes];
            for (Pixel& pixel : std::span{bitmap->Row(y), size->width}) {
                pixel = Argb(kOpaque, from[0], from[1], from[2]);
                from += kRgbBytes;
            }
        }
        return bitmap;
    }
};

}  // namespace

std::unique_ptr<ImageDecoder> CreateImageDecoder(Stream& stream, ImageOrigin origin) {
    if (stream.StartsWith(kPngSignature)) return std::make_unique<PngImageDecoder>(origin);
    if (stream.StartsWith(kJpegSignature)) return std::make_unique<CJpegImageDecoder>();
    return std::make_unique<BmpImageDecoder>();
}

}  // namespace raster
