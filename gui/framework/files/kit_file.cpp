#include "gui/framework/files/kit_file.h"

#include <algorithm>

#include "gui/framework/files/kit_path.h"
#include "gui/framework/files/storage.h"
#include "gui/raster/typeface.h"
#include "uefi/base/file.h"
#include "uefi/base/protocols.h"
#include "uefi/protocol/loaded_image.h"

std::string gKitCurrentDirectory;

namespace {

constexpr std::string_view kBuiltInFontName = "DroidSans.ttf";
constexpr uint8_t kDefaultSectionType = 3;
// The search writes a volume's number into the path as one digit.
constexpr size_t kSearchedVolumes = 10;
constexpr size_t kVolumeDigitOffset = 2;

EFI_HANDLE FindVolumeByLabel(std::string_view volumePart) {
    for (EFI_HANDLE volume : HandlesWith<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>()) {
        const auto info = File::OpenRoot(volume).VolumeInfo();
        if (info && MatchesVolumeLabel(volumePart, info->label)) return volume;
    }
    return nullptr;
}

std::unique_ptr<KitFile> SearchVolumes(std::string_view name, uint64_t mode) {
    std::string candidate = std::string{"fs0:\\"}.append(name);
    const auto open = [&] { return KitFileOpenPath(candidate, mode, kDefaultSectionType); };
    const auto openOn = [&](size_t volume) {
        candidate[kVolumeDigitOffset] = static_cast<char>('0' + volume);
        return open();
    };

    const auto volumes = HandlesWith<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>();
    const size_t count = std::min(volumes.size(), kSearchedVolumes);
    const auto* image = ProtocolOn<EFI_LOADED_IMAGE_PROTOCOL>(gImageHandle);
    const auto own =
        static_cast<size_t>(std::ranges::find(volumes, image ? image->DeviceHandle : nullptr) - volumes.begin());

    std::unique_ptr<KitFile> file = own < count ? openOn(own) : nullptr;
    if (!file && NamesFileSystem(name)) {
        candidate = name;
        file = open();
    }
    for (size_t volume = 0; !file && volume < count; ++volume) {
        if (volume != own) file = openOn(volume);
    }
    return file;
}

}  // namespace

EFI_STATUS KitFile::Read(MutableByteView buffer) {
    if (buffer.size() > Size() - position_) return EFI_END_OF_FILE;
    const EFI_STATUS status = buffer.empty() ? EFI_SUCCESS : ReadAt(position_, buffer);
    if (!EFI_ERROR(status)) position_ += buffer.size();
    return status;
}

EFI_STATUS KitFile::Seek(uint64_t offset, SeekOrigin origin) {
    if (origin == SeekOrigin::End && offset != 0) return EFI_UNSUPPORTED;
    const uint64_t base = origin == SeekOrigin::Start ? 0 : origin == SeekOrigin::Current ? position_ : Size();
    if (offset > Size() - base) return EFI_NOT_FOUND;
    position_ = base + offset;
    return EFI_SUCCESS;
}

std::unique_ptr<KitFile> KitFileOpenPath(std::string_view path, uint64_t mode, uint8_t defaultSectionType) {
    const size_t colon = path.find(':');
    if (colon == path.npos) {
        const auto joined = JoinKitPath(gKitCurrentDirectory, path);
        return joined ? KitFileOpenPath(*joined, mode, defaultSectionType) : nullptr;
    }
    if (EFI_HANDLE volume = FindVolumeByLabel(path.substr(0, colon))) {
        return KitFileOpenSimpleFs(volume, SubPathOf(path), mode);
    }
    const auto parsed = ParseKitPath(path);
    return parsed ? OpenStorage(*parsed, mode, defaultSectionType) : nullptr;
}

std::unique_ptr<KitFile> KitFileOpen(std::string_view path, uint16_t flags) {
    if (const auto name = FileUrlName(path)) {
        return SearchVolumes(*name, flags & (EFI_FILE_MODE_READ | EFI_FILE_MODE_WRITE));
    }
    if (path != kBuiltInFontName) return nullptr;
    const ByteView font = raster::BuiltInFont();
    return OpenMemoryRange(reinterpret_cast<uintptr_t>(font.data()), font.size());
}
