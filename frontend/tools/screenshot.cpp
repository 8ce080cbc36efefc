#include "frontend/tools/screenshot.h"

#include "engine/hii_strings.h"
#include "frontend/dialogs/message_box.h"
#include "frontend/dialogs/modal.h"
#include "frontend/pages/page_manager.h"
#include "frontend/pages/page_template.h"
#include "frontend/tools/list_popup.h"
#include "frontend/tools/volumes.h"
#include "gui/framework/compositor.h"
#include "gui/raster/packed_pixels.h"
#include "uefi/base/format.h"
#include "uefi/base/pool.h"
#include "uefi/image/bmp.h"

namespace {

bool gScreenshotBusy = false;
std::optional<size_t> gChosenDrive;

// The whole file, or nothing when there is no memory for it.
std::optional<Bytes> EncodeBmp(const raster::PackedPixels& screen) {
    const size_t rowBytes = size_t{static_cast<uint32_t>(screen.Width())} * sizeof(raster::Pixel);
    const size_t imageBytes = rowBytes * static_cast<uint32_t>(screen.Height());
    auto file = TryAllocateBytes(sizeof(BmpHeader) + imageBytes);
    if (!file) return std::nullopt;
    WriteAt(*file, 0,
            BmpHeader{.fileSize = static_cast<uint32_t>(file->size()),
                      .width = static_cast<uint32_t>(screen.Width()),
                      .height = static_cast<uint32_t>(screen.Height()),
                      .bitsPerPixel = 8 * sizeof(raster::Pixel),
                      .imageSize = static_cast<uint32_t>(imageBytes)});
    // Rows are stored bottom-up.
    const MutableByteView image = MutableByteView{*file}.subspan(sizeof(BmpHeader));
    const bool whole = screen.ForEachRow([&](int y, std::span<const raster::Pixel> row) {
        const size_t stored = static_cast<size_t>(screen.Height() - 1 - y);
        CopyBytes(image.subspan(stored * rowBytes, rowBytes), BytesOfElements(row));
    });
    if (!whole) return std::nullopt;
    return file;
}

void OnScreenshotVolumeSelect(WidgetBinding&, NodeEvent event) {
    if (event.action != NodeAction::Activated) return;
    gChosenDrive = event.value;
    EndDialog();
}

std::optional<size_t> AskForDrive(const VolumeList& list) {
    std::vector<std::u16string> drives;
    drives.reserve(list.usbVolumes.size());
    for (const UsbVolume& drive : list.usbVolumes) drives.push_back(drive.displayText);
    PageNode* panel = nullptr;
    BuildListPopup(panel, Str::ScreenshotSelectDrive, std::move(drives), OnScreenshotVolumeSelect, EndDialog);
    RunDialog(panel);
    FreeNodeTree(panel);
    const std::optional<size_t> chosen = std::exchange(gChosenDrive, std::nullopt);
    if (!chosen || *chosen >= list.usbVolumes.size()) return std::nullopt;  // Cancelled, or no row of this list.
    return chosen;
}

std::u16string FileNameOn(const UsbVolume& drive) {
    EFI_TIME now{};
    gRT->GetTime(&now, nullptr);
    return Format(u"%s%02d%02d%02d%02d%02d%02d.BMP", drive.name, now.Year % 100, now.Month, now.Day, now.Hour,
                  now.Minute, now.Second);
}

void ReportResult(SaveResult result, std::u16string_view path) {
    if (result == SaveResult::Saved) {
        ShowMessageById(Str::ScreenshotSavedTitle, Format(EngineText(Str::ScreenshotSavedIn), path),
                        MessageBoxType::Ok);
        return;
    }
    ShowMessageByIds(Str::ScreenshotFailedTitle,
                     result == SaveResult::NotCreated ? Str::CannotCreateFile : Str::DriveFull, MessageBoxType::Ok);
}

void TakeScreenshot() {
    const VolumeList list = EnumerateVolumes();
    if (list.usbVolumes.empty()) {
        ShowMessageByIds(Str::ScreenshotFailedTitle, Str::ScreenshotNoDrive, MessageBoxType::Ok);
        return;
    }
    // The screen is taken before the drive list covers it, and held packed while the list is open.
    const auto capture = raster::PackedPixels::Pack(GetCompositor().GetScreenBitmap());
    const auto drive = AskForDrive(list);
    if (!drive) return;
    const std::u16string path = FileNameOn(list.usbVolumes[*drive]);
    const auto picture = capture ? EncodeBmp(*capture) : std::nullopt;
    ReportResult(picture ? SaveVolumeFile(list, path, *picture) : SaveResult::NotWritten, path);
}

}  // namespace

void OnScreenshotKey() {
    if (std::exchange(gScreenshotBusy, true)) return;
    PageNode* const page = gShownPage;
    WidgetBinding* const focus = FocusedModel();
    TakeScreenshot();
    ShowPage(page, focus);
    gScreenshotBusy = false;
}
