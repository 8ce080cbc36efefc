#include "engine/boot/post/graphics.h"

#include <cstdlib>

#include "engine/boot/security/passwords.h"
#include "engine/text/screen.h"
#include "uefi/base/protocols.h"
#include "uefi/protocol/device_path.h"
#include "uefi/protocol/edid_active.h"

EFI_GRAPHICS_OUTPUT_PROTOCOL* gGraphicsOutput = nullptr;

namespace {

constexpr ImageSize kFallbackResolution = {1024, 768};
constexpr uint32_t kEdidModeLimit = 255;

struct GraphicsMode {
    uint32_t number;
    ImageSize size;
};

std::vector<GraphicsMode> ListModes(EFI_GRAPHICS_OUTPUT_PROTOCOL& graphics) {
    std::vector<GraphicsMode> modes;
    for (uint32_t number = 0; number < graphics.Mode->MaxMode; ++number) {
        size_t infoSize = 0;
        Pool<EFI_GRAPHICS_OUTPUT_MODE_INFORMATION> info;
        if (EFI_ERROR(graphics.QueryMode(&graphics, number, &infoSize, info.Out())) || !info || infoSize == 0) continue;
        modes.push_back({number, {info->HorizontalResolution, info->VerticalResolution}});
    }
    return modes;
}

// The console splitter's instance has no device path.
EFI_HANDLE FirstDisplayHandle() {
    for (const EFI_HANDLE handle : HandlesWith<EFI_GRAPHICS_OUTPUT_PROTOCOL>()) {
        if (ProtocolOn<EFI_DEVICE_PATH_PROTOCOL>(handle)) return handle;
    }
    return nullptr;
}

// Empty when the monitor names none.
ImageSize PreferredTiming(const EFI_EDID_ACTIVE_PROTOCOL& monitor) {
    constexpr size_t kBlockSize = 128;
    constexpr size_t kFeatures = 0x18, kWidth = 0x38, kHeight = 0x3B;
    constexpr size_t kHighNibbleDistance = 2;
    constexpr uint8_t kHasPreferredTiming = 0x02;

    const uint8_t* edid = monitor.Edid;
    if (!edid || monitor.SizeOfEdid < kBlockSize || !(edid[kFeatures] & kHasPreferredTiming)) return {};
    const auto side = [edid](size_t offset) {
        return uint32_t{edid[offset + kHighNibbleDistance]} >> 4 << 8 | edid[offset];
    };
    return {side(kWidth), side(kHeight)};
}

std::optional<uint32_t> BestModeFor(EFI_GRAPHICS_OUTPUT_PROTOCOL& graphics, ImageSize wanted) {
    std::optional<uint32_t> exact, sameAspect, fallback;
    for (const auto [number, size] : ListModes(graphics)) {
        if (number >= kEdidModeLimit) break;
        if (size == kFallbackResolution) fallback = number;
        if (wanted.IsEmpty()) continue;
        if (size == wanted) exact = number;
        if (uint64_t{size.width} * wanted.height == uint64_t{size.height} * wanted.width) sameAspect = number;
    }
    return exact ? exact : sameAspect ? sameAspect : fallback;
}

}  // namespace

void FindGraphicsOutput() { gGraphicsOutput = FirstDisplayHandle() ? Locate<EFI_GRAPHICS_OUTPUT_PROTOCOL>() : nullptr; }

ImageSize GetGopResolution() {
    if (!gGraphicsOutput) return {};
    return {gGraphicsOutput->Mode->Info->HorizontalResolution, gGraphicsOutput->Mode->Info->VerticalResolution};
}

void SetGopModeNearest(uint32_t width, uint32_t height) {
    if (!gGraphicsOutput) return;
    uint32_t nearest = 0;
    int64_t shortest = INT64_MAX;
    for (const auto [number, size] : ListModes(*gGraphicsOutput)) {
        const int64_t distance = std::abs(int64_t{width} - size.width) + std::abs(int64_t{height} - size.height);
        if (distance > shortest) continue;
        nearest = number;
        shortest = distance;
    }
    gGraphicsOutput->SetMode(gGraphicsOutput, nearest);
}

void RestoreGopResolution(ImageSize size) {
    if (!size.IsEmpty() && size != GetGopResolution()) SetGopModeNearest(size.width, size.height);
}

void SelectGopModeFromEdid() {
    const EFI_HANDLE display = FirstDisplayHandle();
    auto* graphics = ProtocolOn<EFI_GRAPHICS_OUTPUT_PROTOCOL>(display);
    if (!graphics) return;

    ImageSize wanted;
    if (const auto* monitor = ProtocolOn<EFI_EDID_ACTIVE_PROTOCOL>(display)) {
        if (!IsNativeResolutionStored()) return;
        wanted = PreferredTiming(*monitor);
    }
    if (const auto mode = BestModeFor(*graphics, wanted)) graphics->SetMode(graphics, *mode);
    ClearGraphicsScreen();
}

DecodedImage CaptureScreen(uint32_t x, uint32_t y, ImageSize size) {
    DecodedImage image;
    if (!gGraphicsOutput || EFI_ERROR(image.Reserve(size))) return {};
    const EFI_STATUS status = gGraphicsOutput->Blt(gGraphicsOutput, image.pixels.data(), EfiBltVideoToBltBuffer, x, y,
                                                   0, 0, size.width, size.height, 0);
    return EFI_ERROR(status) ? DecodedImage{} : std::move(image);
}

void RestoreCapturedScreen(const DecodedImage& screen) {
    if (!gGraphicsOutput || screen.pixels.empty()) return;
    RestoreGopResolution(screen.size);
    gGraphicsOutput->Blt(gGraphicsOutput, screen.pixels.data(), EfiBltBufferToVideo, 0, 0, 0, 0, screen.size.width,
                         screen.size.height, 0);
}
