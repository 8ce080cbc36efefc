#include "engine/boot/post/logo.h"

#include "engine/boot/post/bgrt.h"
#include "engine/boot/security/passwords.h"
#include "engine/hii_strings.h"
#include "engine/post_services.h"
#include "engine/values/variables.h"
#include "uefi/base/firmware_file.h"
#include "uefi/base/protocols.h"
#include "uefi/image/bmp.h"
#include "uefi/vendor/boot_services.h"

namespace {

constexpr ImageSize kUhdResolution = {3840, 2160};

constexpr int64_t kKeyHintMargin = 60;
constexpr BltPixel kKeyHintColour = {0x98, 0x98, 0x98, 0};

constexpr size_t kBarFrameWidth = 2;

// Pictures are scaled to the screen, and the operating system is told of them. Otherwise the screen suits the picture.
bool gNativeResolution = true;
ImageSize gLogoResolution;

bool IsUhdScreen() {
    const ImageSize screen = GetGopResolution();
    return screen.width >= kUhdResolution.width || screen.height >= kUhdResolution.height;
}

uint8_t KeyHintSetting() {
    const auto setup = ReadStoredSetup();
    return setup ? setup->showKeyHint : 0;
}

// The pictures of one logo screen.
class LogoPainter {
public:
    LogoPainter() { StartCollectingImageBounds(); }
    ~LogoPainter() { StopCollectingImageBounds(); }

    void Draw(ByteView file, ImagePlacement placement) {
        const ImageFit unscaled = std::exchange(first_, false) ? ImageFit::SwitchMode : ImageFit::AsIs;
        complete_ &= !EFI_ERROR(DrawImage(file, placement, gNativeResolution ? ImageFit::Scale : unscaled).status);
    }

    bool IsComplete() const { return complete_; }

private:
    bool first_ = true;
    bool complete_ = true;
};

void DrawBoardLogo(LogoPainter& painter) {
    const auto file = ReadFvFile(kQuietBootLogoFile);
    if (!file) return;
    gNativeResolution = IsNativeResolutionStored();
    if (gNativeResolution) SelectGopModeFromEdid();
    painter.Draw(*file, {gNativeResolution ? ImageAlignment::CentreTop : ImageAlignment::Centre});
}

void DrawBadges(LogoPainter& painter, EFI_OEM_BADGING_PROTOCOL& badging) {
    for (uint32_t instance = 0;;) {
        BadgeFormat format{};
        ImageAlignment alignment{};
        Pool<uint8_t> file;
        size_t size = 0, x = 0, y = 0;
        if (EFI_ERROR(badging.GetImage(&badging, &instance, &format, file.Out(), &size, &alignment, &x, &y))) return;
        painter.Draw({file.Get(), size}, {alignment, static_cast<int64_t>(x), static_cast<int64_t>(y)});
    }
}

bool DrawLogoPictures() {
    LogoPainter painter;
    DrawBoardLogo(painter);
    for (const EFI_HANDLE handle : HandlesWith<EFI_OEM_BADGING_PROTOCOL>()) {
        if (auto* badging = ProtocolOn<EFI_OEM_BADGING_PROTOCOL>(handle)) DrawBadges(painter, *badging);
    }
    return painter.IsComplete();
}

void FillBarRect(BltPixel colour, size_t x, size_t y, size_t width, size_t height) {
    if (gQuietBootMode != QuietBootMode::Off && gGraphicsOutput)
        gGraphicsOutput->Blt(gGraphicsOutput, &colour, EfiBltVideoFill, 0, 0, x, y, width, height, 0);
}

}  // namespace

void ShowQuietBootLogo() {
    if (DrawLogoPictures()) {
        const auto bounds = GetDrawnImageBounds();
        if (bounds && gNativeResolution) InstallBgrtTable(*bounds);
        if (!IsUhdScreen() && KeyHintSetting() == 1) {
            gPostServices.DrawTextOverLogo(EngineText(Str::KeyHint).c_str(), 0, kKeyHintMargin,
                                           static_cast<uint32_t>(ImageAlignment::CentreBottom), kKeyHintColour, {});
        }
    }
    gLogoResolution = GetGopResolution();
}

void ShowUhdLogo() {
    if (!IsUhdScreen() || KeyHintSetting() == 0) return;
    const auto file = ReadFvFile(kUhdLogoFile);
    if (!file) return;
    gNativeResolution = false;
    LogoPainter{}.Draw(*file, {ImageAlignment::CentreBottom});
}

EFI_STATUS ShowOemImage() {
    auto* source = Locate<OemImageProtocol>();
    if (!source) return EFI_NOT_FOUND;
    size_t x = 0, y = 0;
    const uint8_t* file = nullptr;
    const EFI_STATUS status = source->GetImage(source, &x, &y, &file);
    if (EFI_ERROR(status)) return status;

    DecodedImage image;
    if (!EFI_ERROR(DecodeBmpImage(BmpFileAt(file), image))) {
        BltImageAligned(image.pixels.data(), image.size, image.size.width,
                        {ImageAlignment::Custom, static_cast<int64_t>(x), static_cast<int64_t>(y)});
    }
    return source->ReleaseImage(source);
}

void RestoreLogoResolution() { RestoreGopResolution(gLogoResolution); }

void DrawProgressBar(ProgressBarState& bar) {
    bar.filledWidth += bar.stepWidth;
    if (!bar.shown || bar.filledWidth > bar.width) return;

    FillBarRect(bar.background, bar.x, bar.y, bar.width, bar.height);
    FillBarRect(bar.fill, bar.x, bar.y, bar.filledWidth, bar.height);
    FillBarRect(bar.frame, bar.x, bar.y, bar.width, kBarFrameWidth);
    FillBarRect(bar.frame, bar.x, bar.y + bar.height - kBarFrameWidth, bar.width, kBarFrameWidth);
    FillBarRect(bar.frame, bar.x, bar.y, kBarFrameWidth, bar.height);
    FillBarRect(bar.frame, bar.x + bar.width - kBarFrameWidth, bar.y, kBarFrameWidth, bar.height);
}
