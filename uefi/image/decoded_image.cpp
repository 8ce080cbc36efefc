#include "uefi/image/decoded_image.h"

EFI_STATUS DecodedImage::Reserve(ImageSize wanted) {
    constexpr size_t kPixelLimit = size_t{1} << 30;
    const size_t count = wanted.PixelCount();
    if (count == 0 || count >= kPixelLimit) return EFI_UNSUPPORTED;

    bufferSize = count * sizeof(BltPixel);
    if (pixels.data()) {
        if (pixels.size() < count) return EFI_BUFFER_TOO_SMALL;
        std::memset(pixels.data(), 0, bufferSize);
    } else {
        ownPixels = Pool<BltPixel>::Allocate(count);
        if (!ownPixels) return EFI_OUT_OF_RESOURCES;
        pixels = {ownPixels.Get(), count};
    }
    size = wanted;
    return EFI_SUCCESS;
}
