#include "engine/boot/post/bgrt.h"

#include <algorithm>
#include <numeric>

#include "engine/boot/post/graphics.h"
#include "uefi/base/protocols.h"
#include "uefi/image/bmp.h"
#include "uefi/protocol/acpi_table.h"

BgrtTable* gBgrtTable = nullptr;
size_t gBgrtTableKey = 0;

namespace {

constexpr size_t kLeastImageBuffer = 0x400000;
constexpr uint8_t kNotDisplayed = 0;
constexpr uint8_t kBmpImage = 0;

BgrtTable gInstalledTable;
Pool<uint8_t> gInstalledImage;

void UpdateChecksum(BgrtTable& table) {
    table.checksum = 0;
    const ByteView bytes = BytesOf(table);
    table.checksum = static_cast<uint8_t>(-std::accumulate(bytes.begin(), bytes.end(), 0));
}

Pool<uint8_t> CaptureLogoToBmp(const ScreenRect& logo) {
    const DecodedImage capture = CaptureScreen(logo.x, logo.y, logo.size);
    if (capture.pixels.empty()) return {};

    BmpHeader header{.width = logo.size.width, .height = logo.size.height, .bitsPerPixel = 24};
    header.imageSize = static_cast<uint32_t>(header.RowSize() * header.height);
    header.fileSize = header.pixelOffset + header.imageSize;
    auto file = Pool<uint8_t>::Allocate(std::max(size_t{header.fileSize}, kLeastImageBuffer));
    if (!file) return {};

    std::memcpy(file.Get(), &header, sizeof header);
    for (size_t row = 0; row < header.height; ++row) {
        uint8_t* out = &file[header.pixelOffset + (header.height - 1 - row) * header.RowSize()];
        for (const BltPixel& pixel : capture.pixels.subspan(row * header.width, header.width)) {
            *out++ = pixel.Blue;
            *out++ = pixel.Green;
            *out++ = pixel.Red;
        }
    }
    return file;
}

BgrtTable BuildBgrtTable(const uint8_t* image, uint32_t x, uint32_t y) {
    BgrtTable table{.signature = {'B', 'G', 'R', 'T'},
                    .length = sizeof table,
                    .revision = 1,
                    .checksum = 0,
                    .oemId = {'V', 'O', 'R', 'N', 'I', 'K'},
                    .oemTableId = "V E L ",
                    .oemRevision = 0x01072009,
                    .creatorId = {'V', 'E', 'L', ' '},
                    .creatorRevision = 0x00010013,
                    .version = 1,
                    .status = kNotDisplayed,
                    .imageType = kBmpImage,
                    .imageAddress = reinterpret_cast<uintptr_t>(image),
                    .imageX = x,
                    .imageY = y};
    UpdateChecksum(table);
    return table;
}

// Returns the protocol when the table was there and is gone.
EFI_ACPI_TABLE_PROTOCOL* UninstallBgrt() {
    auto* acpi = gBgrtTable ? Locate<EFI_ACPI_TABLE_PROTOCOL>() : nullptr;
    return acpi && !EFI_ERROR(acpi->UninstallAcpiTable(acpi, gBgrtTableKey)) ? acpi : nullptr;
}

}  // namespace

void InstallBgrtTable(const ScreenRect& logo) {
    auto* acpi = Locate<EFI_ACPI_TABLE_PROTOCOL>();
    Pool<uint8_t> image = acpi ? CaptureLogoToBmp(logo) : Pool<uint8_t>{};
    if (!image) return;

    const BgrtTable table = BuildBgrtTable(image.Get(), logo.x, logo.y);
    size_t key = 0;
    if (EFI_ERROR(acpi->InstallAcpiTable(acpi, &table, sizeof table, &key))) return;
    UninstallBgrt();  // An operating system expects one table at most.
    gInstalledTable = table;
    gInstalledImage = std::move(image);
    gBgrtTable = &gInstalledTable;
    gBgrtTableKey = key;
}

void InvalidateBgrt() {
    if (!gBgrtTable) return;
    gBgrtTable->status = kNotDisplayed;
    UpdateChecksum(*gBgrtTable);
    if (auto* acpi = UninstallBgrt()) acpi->InstallAcpiTable(acpi, gBgrtTable, sizeof *gBgrtTable, &gBgrtTableKey);
}

void RemoveBgrtForLegacyBoot() {
    if (!UninstallBgrt()) return;
    gInstalledImage.Reset();
    gBgrtTable = nullptr;
}
