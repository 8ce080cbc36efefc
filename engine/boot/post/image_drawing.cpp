#include "engine/boot/post/image_drawing.h"

#include <algorithm>

#include "engine/boot/post/graphics.h"
#include "uefi/image/bmp.h"
#include "uefi/image/jpeg.h"

namespace {

// A logo takes at most this much of each side of the screen, and its centre lies this far down.
constexpr int64_t kLogoSharePercent = 40;
constexpr int64_t kLogoCentrePermille = 382;

constexpr int kFractionBits = 8;
constexpr int kFractionOne = 1 << kFractionBits;

bool gCollectingBounds = false;
std::optional<ScreenRect> gBounds;

struct Corner {
    int64_t left;
    int64_t top;
};

ImageSize LogoBox(ImageSize screen) {
    return {static_cast<uint32_t>(screen.width * kLogoSharePercent / 100),
            static_cast<uint32_t>(screen.height * kLogoSharePercent / 100)};
}

int64_t LogoTop(ImageSize screen, ImageSize image) {
    return screen.height * kLogoCentrePermille / 1000 - image.height / 2;
}

Corner TopLeftCorner(ImageSize screen, ImageSize image, ImagePlacement placement) {
    const auto [alignment, x, y] = placement;
    const int64_t spareWidth = int64_t{screen.width} - image.width;
    const int64_t spareHeight = int64_t{screen.height} - image.height;
    switch (alignment) {
        case ImageAlignment::CentreTop: return {spareWidth / 2, y};
        case ImageAlignment::RightTop: return {spareWidth - x, y};
        case ImageAlignment::CentreRight: return {spareWidth - x, spareHeight / 2};
        case ImageAlignment::RightBottom: return {spareWidth - x, spareHeight - y};
        case ImageAlignment::CentreBottom: return {spareWidth / 2, spareHeight - y};
        case ImageAlignment::LeftBottom: return {x, spareHeight - y};
        case ImageAlignment::CentreLeft: return {x, spareHeight / 2};
        case ImageAlignment::Centre:
            return {spareWidth / 2, image.FitsIn(LogoBox(screen)) ? LogoTop(screen, image) : spareHeight / 2};
        default: return {x, y};
    }
}

ImageSize SizeInLogoBox(ImageSize screen, ImageSize image) {
    const auto side = [](int64_t scaled, int64_t screenSide, int64_t fitted) {
        return static_cast<uint32_t>(std::max<int64_t>(scaled * screenSide * kLogoSharePercent / 100 / fitted, 1));
    };
    const ImageSize box = LogoBox(screen);
    if (uint64_t{box.height} * image.width >= uint64_t{box.width} * image.height)
        return {box.width, side(image.height, screen.width, image.width)};
    return {side(image.width, screen.height, image.height), box.height};
}

// Leaves the picture as it is when there is no memory for the scaled one.
void ScaleToLogoBox(DecodedImage& image, ImagePlacement& placement) {
    const ImageSize screen = GetGopResolution();
    DecodedImage scaled;
    if (EFI_ERROR(scaled.Reserve(SizeInLogoBox(screen, image.size)))) return;
    ScaleImageToScreen(image, scaled);
    image = std::move(scaled);
    if (placement.alignment == ImageAlignment::CentreTop) placement.y = LogoTop(screen, image.size);
}

// The two source pixels that a destination pixel lies between on one axis, and how far towards the second.
struct Neighbours {
    size_t first;
    size_t second;
    int fraction;
};

Neighbours NeighboursOf(size_t position, size_t sourceSide, size_t destinationSide) {
    const size_t fixed = position * (sourceSide * kFractionOne / destinationSide);
    const size_t first = fixed >> kFractionBits;
    return {first, std::min(first + 1, sourceSide - 1), static_cast<int>(fixed % kFractionOne)};
}

}  // namespace

DrawImageResult DrawImage(ByteView file, ImagePlacement placement, ImageFit fit) {
    FindGraphicsOutput();
    if (!gGraphicsOutput) return {EFI_UNSUPPORTED, {}};

    DecodedImage image;
    const EFI_STATUS status = IsBmpFile(file) ? DecodeBmpImage(file, image) : DecodeJpegImage(file, image);
    if (EFI_ERROR(status)) return {status, {}};
    const ImageSize decoded = image.size;

    if (fit == ImageFit::SwitchMode && !decoded.FitsIn(GetGopResolution()))
        SetGopModeNearest(decoded.width, decoded.height);
    if (fit == ImageFit::Scale) ScaleToLogoBox(image, placement);
    if (image.size.FitsIn(GetGopResolution()))
        BltImageAligned(image.pixels.data(), image.size, image.size.width, placement);
    return {EFI_SUCCESS, decoded};
}

void BltImageAligned(const BltPixel* pixels, ImageSize size, size_t rowLength, ImagePlacement placement) {
    const ImageSize screen = GetGopResolution();
    const auto [left, top] = TopLeftCorner(screen, size, placement);
    const int64_t x = std::max<int64_t>(left, 0);
    const int64_t y = std::max<int64_t>(top, 0);
    const int64_t width = std::min<int64_t>(left + size.width, screen.width) - x;
    const int64_t height = std::min<int64_t>(top + size.height, screen.height) - y;
    if (width <= 0 || height <= 0) return;

    gGraphicsOutput->Blt(gGraphicsOutput, const_cast<BltPixel*>(pixels), EfiBltBufferToVideo, x - left, y - top, x, y,
                         width, height, rowLength * sizeof(BltPixel));
    AddDrawnImageBounds({static_cast<uint32_t>(x),
                         static_cast<uint32_t>(y),
                         {static_cast<uint32_t>(width), static_cast<uint32_t>(height)}});
}

void ScaleImageToScreen(const DecodedImage& source, DecodedImage& destination) {
    BltPixel* out = destination.pixels.data();
    for (size_t row = 0; row < destination.size.height; ++row) {
        const Neighbours y = NeighboursOf(row, source.size.height, destination.size.height);
        const BltPixel* upper = &source.pixels[y.first * source.size.width];
        const BltPixel* lower = &source.pixels[y.second * source.size.width];

        for (size_t column = 0; column < destination.size.width; ++column, ++out) {
            const Neighbours x = NeighboursOf(column, source.size.width, destination.size.width);
            const auto mix = [](int from, int to, int fraction) {
                return from * kFractionOne + fraction * (to - from);
            };
            for (const auto channel : {&BltPixel::Blue, &BltPixel::Green, &BltPixel::Red}) {
                const int above = mix(upper[x.first].*channel, upper[x.second].*channel, x.fraction);
                const int below = mix(lower[x.first].*channel, lower[x.second].*channel, x.fraction);
                out->*channel = static_cast<uint8_t>(mix(above, below, y.fraction) >> 2 * kFractionBits);
            }
        }
    }
}

void StartCollectingImageBounds() {
    gCollectingBounds = true;
    gBounds.reset();
}

void StopCollectingImageBounds() { gCollectingBounds = false; }

void AddDrawnImageBounds(const ScreenRect& rect) {
    if (!gCollectingBounds) return;
    const ScreenRect old = gBounds.value_or(rect);
    const uint32_t left = std::min(old.x, rect.x);
    const uint32_t top = std::min(old.y, rect.y);
    const uint32_t right = std::max(old.x + old.size.width, rect.x + rect.size.width);
    const uint32_t bottom = std::max(old.y + old.size.height, rect.y + rect.size.height);
    gBounds = {left, top, {right - left, bottom - top}};
}

std::optional<ScreenRect> GetDrawnImageBounds() { return gBounds; }
