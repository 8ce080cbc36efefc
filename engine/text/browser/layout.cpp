#include "engine/text/browser/layout.h"

#include "engine/text/browser/services.h"

namespace {

constexpr FrameLayoutRow kWideFrames[] = {
    {FrameKind::Title, {0, 0, 100, 1}, EFI_WHITE, EFI_BACKGROUND_BLUE},
    {FrameKind::Tabs, {0, 1, 100, 1}, EFI_LIGHTGRAY, EFI_BACKGROUND_BLUE},
    {FrameKind::ControlList, {1, 3, 64, 26}, EFI_BLUE, EFI_BACKGROUND_LIGHTGRAY},
    {FrameKind::Help, {67, 3, 32, 11}, EFI_BLUE, EFI_BACKGROUND_LIGHTGRAY},
    {FrameKind::Legend, {67, 16, 32, 13}, EFI_BLUE, EFI_BACKGROUND_LIGHTGRAY},
    {FrameKind::Bottom, {0, 30, 100, 1}, EFI_LIGHTGRAY, EFI_BACKGROUND_BLUE},
};

constexpr FrameLayoutRow kNarrowFrames[] = {
    {FrameKind::Title, {0, 0, 80, 1}, EFI_WHITE, EFI_BACKGROUND_BLUE},
    {FrameKind::Tabs, {0, 1, 80, 1}, EFI_LIGHTGRAY, EFI_BACKGROUND_BLUE},
    {FrameKind::ControlList, {1, 3, 51, 20}, EFI_BLUE, EFI_BACKGROUND_LIGHTGRAY},
    {FrameKind::Help, {54, 3, 25, 9}, EFI_BLUE, EFI_BACKGROUND_LIGHTGRAY},
    {FrameKind::Legend, {54, 13, 25, 9}, EFI_BLUE, EFI_BACKGROUND_LIGHTGRAY},
    {FrameKind::Bottom, {0, 23, 80, 1}, EFI_LIGHTGRAY, EFI_BACKGROUND_BLUE},
};

constexpr TextLayout kWideLayout{.labelWidth = 37, .frames = kWideFrames};
constexpr TextLayout kNarrowLayout{.labelWidth = 24, .frames = kNarrowFrames};

const TextLayout* gLayout = &kNarrowLayout;

}  // namespace

const TextLayout& CurrentTextLayout() { return *gLayout; }

void SetTextLayoutMetrics() {
    SelectTextMode();
    gLayout = gScreenColumns == kWideScreenColumns ? &kWideLayout : &kNarrowLayout;
}
