// The BMP and JPEG files of the logo screen, which other drivers supply too.
#include "engine/boot/post/image_drawing.h"
#include "tests/platform/platform.h"
#include "uefi/image/jpeg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    platform::PowerOn();
    platform::SetDisplayModes({{64, 48}});
    platform::FailPoolAllocationsAbove(1 << 20);
    const ByteView file{data, size};
    DrawImage(file, {ImageAlignment::Centre}, size % 2 ? ImageFit::Scale : ImageFit::SwitchMode);

    Bytes rgb(kJpegPadding * kJpegPadding * 3);
    DecodeJpegToRgb24(file, rgb, kJpegPadding, kJpegPadding);
    return 0;
}
