/*
 * Simulates a graphics adapter whose screen is a vector of 32-bit pixels. SetMode replaces that
 * picture and points the mode record at it, Blt copies and fills within its bounds, and tests read
 * the same picture through Screen, compare it or save it as PNG. The PNG writer stores its rows
 * uncompressed and takes the chunk checksums from gBS, which must offer CalculateCrc32 by then.
 * The shared state is one lasting Display, whose protocol SetUpDisplay puts both on the console's
 * handle and on a handle with a device path of its own.
 */
#include "tests/platform/display.h"

#include <algorithm>
#include <fstream>

#include "tests/platform/internal.h"
#include "uefi/base/pool.h"
#include "uefi/base/protocols.h"
#include "uefi/protocol/graphics_output.h"

namespace platform {
namespace {

using Output = EFI_GRAPHICS_OUTPUT_PROTOCOL;
using ModeInformation = EFI_GRAPHICS_OUTPUT_MODE_INFORMATION;

constexpr size_t kPixelSize = sizeof(EFI_GRAPHICS_OUTPUT_BLT_PIXEL);
constexpr uint32_t kPowerOnMode = 1;

// `output` points to `mode`, and `mode` to `information` and the pixels. So a Display must not
// move, and whoever replaces the picture must renew `mode`, as SetMode does.
struct Display {
    Output output;
    EFI_GRAPHICS_OUTPUT_PROTOCOL_MODE mode;
    ModeInformation information;
    std::vector<Resolution> modes{{640, 480}, {800, 600}, {1024, 768}};
    Picture picture;
    uint64_t pixelsDrawn = 0;
    EFI_HANDLE handle = nullptr;
};

// The scan line is as long as the width, so rows have no padding. On a little-endian machine a
// pixel 0xRRGGBB lies in memory as blue, green, red, reserved, which is the format named here.
ModeInformation Describe(const Resolution& size) {
    const auto width = static_cast<uint32_t>(size.width);
    return {0, width, static_cast<uint32_t>(size.height), PixelBlueGreenRedReserved8BitPerColor, {}, width};
}

// The caller gets a pool copy of its own and has to free it.
EFI_STATUS QueryMode(Output*, uint32_t mode, size_t* size, ModeInformation** information) {
    const auto& modes = Lasting<Display>().modes;
    if (mode >= modes.size() || !size || !information) return EFI_INVALID_PARAMETER;
    *information = reinterpret_cast<ModeInformation*>(PoolCopy(BytesOf(Describe(modes[mode]))).Release());
    *size = sizeof(ModeInformation);
    return *information ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
}

EFI_STATUS SetMode(Output*, uint32_t mode) {
    Display& display = Lasting<Display>();
    if (mode >= display.modes.size()) return EFI_UNSUPPORTED;
    const Resolution size = display.modes[mode];
    // The new pixels are zero, so the screen turns black even when the mode stays the same. The
    // frame buffer may move, and an address kept from before must not be used again.
    display.picture = {size.width, size.height, std::vector<uint32_t>(size.width * size.height)};
    display.information = Describe(size);
    display.mode = {static_cast<uint32_t>(display.modes.size()),
                    mode,
                    &display.information,
                    sizeof(ModeInformation),
                    reinterpret_cast<uintptr_t>(display.picture.pixels.data()),
                    display.picture.pixels.size() * kPixelSize};
    return EFI_SUCCESS;
}

bool OnScreen(size_t x, size_t y, size_t width, size_t height) {
    // Compares with the room left instead of adding, since start + size could wrap around and seem
    // to fit. On a width of 800, start 790 takes a size of 10 but not 11.
    const auto fits = [](size_t start, size_t size, size_t limit) { return start <= limit && size <= limit - start; };
    return fits(x, width, Screen().width) && fits(y, height, Screen().height);
}

EFI_STATUS Blt(Output*, EFI_GRAPHICS_OUTPUT_BLT_PIXEL* buffer, EFI_GRAPHICS_OUTPUT_BLT_OPERATION operation,
               size_t fromX, size_t fromY, size_t toX, size_t toY, size_t width, size_t height, size_t delta) {
    const bool readsScreen = operation == EfiBltVideoToBltBuffer || operation == EfiBltVideoToVideo;
    const bool writesScreen = operation != EfiBltVideoToBltBuffer;
    if (operation > EfiBltVideoToVideo || width == 0 || height == 0) return EFI_INVALID_PARAMETER;
    if (readsScreen && !OnScreen(fromX, fromY, width, height)) return EFI_INVALID_PARAMETER;
    if (writesScreen && !OnScreen(toX, toY, width, height)) return EFI_INVALID_PARAMETER;

    Display& display = Lasting<Display>();
    const auto screenAt = [&](size_t x, size_t y) { return &display.picture.pixels[y * display.picture.width + x]; };
    const auto bufferAt = [&](size_t x, size_t y) {
        // A delta of 0 means that the buffer's rows are packed at the width of the copy. With
        // delta 400, x 2 and y 3 the offset is 3 * 400 + 2 * 4 = 1208 bytes.
        return reinterpret_cast<uint8_t*>(buffer) + y * (delta ? delta : width * kPixelSize) + x * kPixelSize;
    };
    for (size_t i = 0; i < height; ++i) {
        // A move down the screen goes bottom up, since the two areas may overlap.
        const size_t row = toY > fromY ? height - 1 - i : i;
        if (operation == EfiBltVideoFill) {
            // A fill reads one pixel, the first of the buffer, and ignores the source position.
            std::fill_n(screenAt(toX, toY + row), width, *ReadAt<uint32_t>(BytesOf(*buffer)));
            continue;
        }
        const void* from =
            readsScreen ? static_cast<void*>(screenAt(fromX, fromY + row)) : bufferAt(fromX, fromY + row);
        void* to = writesScreen ? static_cast<void*>(screenAt(toX, toY + row)) : bufferAt(toX, toY + row);
        // Within a row the areas of a screen-to-screen move overlap when it shifts by less than
        // the width, which memcpy does not allow.
        std::memmove(to, from, width * kPixelSize);
    }
    if (writesScreen) display.pixelsDrawn += width * height;
    return EFI_SUCCESS;
}

// A zlib stream of stored blocks, one for each row of RGB pixels.
Bytes StoreRows(const Picture& picture) {
    constexpr uint16_t kZlibHeader = 0x7801;
    constexpr uint32_t kAdlerModulus = 65521;
    uint32_t adlerLow = 1, adlerHigh = 0;
    ByteWriter stream;
    stream.Be16(kZlibHeader);
    for (int y = 0; y < picture.height; ++y) {
        Bytes row{0};  // No filter.
        for (int x = 0; x < picture.width; ++x) {
            for (const int shift : {16, 8, 0}) row.push_back(static_cast<uint8_t>(picture.At(x, y) >> shift));
        }
        for (const uint8_t byte : row) {
            // The checksum covers the row's bytes with the leading filter byte, but not the block
            // headers.
            adlerLow = (adlerLow + byte) % kAdlerModulus;
            adlerHigh = (adlerHigh + adlerLow) % kAdlerModulus;
        }
        // A block's length has 16 bits, so a row may take at most 65535 bytes. At a width of 800
        // it takes 1 + 3 * 800 = 2401.
        const auto size = static_cast<uint16_t>(row.size());
        stream.U8(y + 1 == picture.height).U16(size).U16(static_cast<uint16_t>(~size)).Append(row);
    }
    return stream.Be32(adlerHigh << 16 | adlerLow).Take();
}

void AppendChunk(ByteWriter& png, std::string_view type, ByteView data) {
    // A chunk's checksum covers type and data but not the length, so these two are joined first.
    const Bytes body = ByteWriter{}.Append(BytesOfElements(type)).Append(data).Take();
    uint32_t crc = 0;
    gBS->CalculateCrc32(body.data(), body.size(), &crc);
    png.Be32(static_cast<uint32_t>(data.size())).Append(body).Be32(crc);
}

}  // namespace

Picture Picture::Part(int x, int y, int partWidth, int partHeight) const {
    Picture part{partWidth, partHeight, {}};
    for (int row = y; row < y + partHeight; ++row) {
        for (int column = x; column < x + partWidth; ++column) part.pixels.push_back(At(column, row));
    }
    return part;
}

void Picture::SavePng(const std::string& path) const {
    constexpr uint8_t kBitsPerSample = 8, kTrueColor = 2;
    ByteWriter png;
    png.Append(BytesOfElements(std::string_view{"\x89PNG\r\n\x1A\n"}));
    // The three zero bytes choose the standard compression and filter methods and no interlacing,
    // and bring the header to its 13 bytes.
    AppendChunk(png, "IHDR", ByteWriter{}.Be32(width).Be32(height).U8(kBitsPerSample).U8(kTrueColor).Fill(3).Take());
    AppendChunk(png, "IDAT", StoreRows(*this));
    AppendChunk(png, "IEND", {});
    std::ofstream{path, std::ios::binary}.write(reinterpret_cast<const char*>(png.View().data()), png.Size());
}

bool operator==(const Picture& a, const Picture& b) {
    // The shift drops the reserved byte: 0xFF123456 and 0x00123456 differ by 0xFF000000, which
    // shifted by 8 is 0, so they are equal.
    const auto sameColor = [](uint32_t first, uint32_t second) { return (first ^ second) << 8 == 0; };
    return a.width == b.width && std::ranges::equal(a.pixels, b.pixels, sameColor);
}

const Picture& Screen() { return Lasting<Display>().picture; }

uint64_t PixelsDrawn() { return Lasting<Display>().pixelsDrawn; }

void SetDisplayModes(std::vector<Resolution> modes) {
    Lasting<Display>().modes = std::move(modes);
    // Also renews the mode count and the picture, so the list needs at least one entry.
    SetMode(nullptr, 0);
}

void RemoveDisplay() {
    Display& display = Lasting<Display>();
    RemoveHandle(display.handle);
    // The console's handle itself stays, and with it the text output.
    Uninstall(gST->ConsoleOutHandle, display.output);
}

void FillDisplay(uint8_t consoleColor) {
    constexpr uint32_t kColors[] = {0x000000, 0x000098, 0x009800, 0x009898, 0x980000, 0x980098, 0x989800, 0x989898};
    std::ranges::fill(Lasting<Display>().picture.pixels, kColors[consoleColor]);
}

void SetUpDisplay() {
    constexpr PciNode kSlot{0, 1};
    Display& display = Lasting<Display>();
    display.output = {QueryMode, SetMode, Blt, &display.mode};
    // Comes before the protocol is installed, so that whoever finds it sees a valid mode and frame
    // buffer.
    SetMode(nullptr, kPowerOnMode);
    Install(gST->ConsoleOutHandle, display.output);
    InstallDevicePath(display.handle, PciPath(kSlot));
    Install(display.handle, display.output);
}

}  // namespace platform
