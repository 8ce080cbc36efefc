#include "frontend/tools/volumes.h"

#include <algorithm>

#include "engine/boot/options/disks.h"
#include "uefi/base/device_path.h"
#include "uefi/base/format.h"
#include "uefi/base/protocols.h"
#include "uefi/base/text.h"

VolumeList gVolumeList;

namespace {

constexpr size_t kLongestFolderPath = 349;

bool IsOnUsb(EFI_HANDLE volume) {
    const DevicePath path = DevicePath::Of(volume);
    bool onUsb = false;
    for (const DeviceNode& node : path.Nodes()) {
        if (node.kind == DeviceNodeKind::CdRom) return false;
        if (node.kind == DeviceNodeKind::Usb) {
            onUsb = true;
        } else if (node.Type() == MESSAGING_DEVICE_PATH) {
            break;
        }
    }
    return onUsb;
}

void AddVolume(VolumeList& list, EFI_HANDLE handle) {
    const size_t number = list.volumes.size();
    const std::u16string name = Format(u"fs%d:\\", number);
    const auto info = File::OpenRoot(handle).VolumeInfo();
    // The size of the drive, as the boot list and the dashboard give it; the volume's own without one.
    const uint64_t megabytes = info ? GetDriveBytes(handle).value_or(info->size) / kBytesPerMegabyte : 0;
    list.volumes.push_back({handle, name, info ? Format(u"%s [%d MB]", name, megabytes) : name});
    if (!IsOnUsb(handle)) return;
    const size_t usbNumber = list.usbVolumes.size();
    list.usbVolumes.push_back({number, name, info ? Format(u"fs%d:\\ [USB %d MB]", usbNumber, megabytes) : name});
}

}  // namespace

VolumeList EnumerateVolumes() {
    VolumeList list;
    for (const EFI_HANDLE handle : HandlesWith<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>()) AddVolume(list, handle);
    return list;
}

EFI_STATUS ScanVolumes() {
    gVolumeList = EnumerateVolumes();
    return gVolumeList.volumes.empty() ? EFI_UNSUPPORTED : EFI_SUCCESS;
}

void FreeVolumeList() { gVolumeList = {}; }

std::u16string_view TrimCharacter(std::u16string_view text, char16_t character) {
    while (text.starts_with(character)) text.remove_prefix(1);
    while (text.ends_with(character)) text.remove_suffix(1);
    return text;
}

uint64_t ParseVolumeIndex(std::u16string_view path) {
    std::u16string_view number = TrimCharacter(TrimCharacter(path.substr(0, path.find(u':')), u'f'), u's');
    number = TrimCharacter(number, u' ');
    number = number.substr(0, number.find_first_not_of(u"0123456789"));
    return number.empty() ? 0 : ParseUnsigned(number).value_or(UINT64_MAX);
}

File OpenVolumeFile(const VolumeList& list, std::u16string_view path, FileAccess access) {
    const uint64_t number = ParseVolumeIndex(path);
    const size_t start = path.find(u'\\');
    if (number >= list.volumes.size() || start == std::u16string_view::npos) return {};
    const uint64_t writing = access == FileAccess::Create ? EFI_FILE_MODE_WRITE | EFI_FILE_MODE_CREATE : 0;
    const File root = File::OpenRoot(list.volumes[number].handle);
    return root.Open(std::u16string{path.substr(start)}, EFI_FILE_MODE_READ | writing);
}

Bytes ReadWholeFile(File& file) { return file.ReadAll().value_or(Bytes{}); }

bool WriteWholeFile(File& file, ByteView contents) { return !EFI_ERROR(file.Replace(contents)); }

SaveResult SaveVolumeFile(const VolumeList& list, std::u16string_view path, ByteView contents) {
    File file = OpenVolumeFile(list, path, FileAccess::Create);
    if (!file) return SaveResult::NotCreated;
    const auto before = file.Info();
    if (WriteWholeFile(file, contents)) return SaveResult::Saved;
    if (before && !before->IsFolder() && before->size == 0) file.Delete();
    return SaveResult::NotWritten;
}

std::optional<DirectoryListing> ListDirectory(const VolumeList& list, std::u16string_view folder,
                                              const NameFilters& filters) {
    const File directory = OpenVolumeFile(list, folder, FileAccess::Read);
    if (EFI_ERROR(directory.Seek(0))) return std::nullopt;
    DirectoryListing listing;
    while (const auto entry = directory.NextEntry()) {
        const auto endsName = [&](std::u16string_view extension) { return entry->name.ends_with(extension); };
        if (entry->name == u"." || !(entry->IsFolder() || std::ranges::any_of(filters, endsName))) continue;
        listing.push_back({entry->name, entry->IsFolder(), entry->IsFolder() ? 0 : entry->size, entry->modified});
    }
    return listing;
}

std::u16string FormatDirectoryLine(const DirectoryEntry& entry) {
    const EFI_TIME& time = entry.time;
    const std::u16string date =
        Format(u"%02d/%02d/%d %02d:%02d", time.Month, time.Day, time.Year, time.Hour, time.Minute);
    if (entry.isFolder) return Format(u"%s          <DIR>        %s", entry.name, date);
    return Format(u"%s     %10d        %s", entry.name, entry.size, date);
}

std::u16string EnterFolder(std::u16string_view folder, std::u16string_view entryName) {
    if (entryName == u"..") {
        const size_t parentEnd = folder.substr(0, folder.size() - 1).rfind(u'\\');
        return std::u16string{parentEnd == folder.npos ? folder : folder.substr(0, parentEnd + 1)};
    }
    const std::u16string inner = Format(u"%s%s\\", folder, entryName);
    return inner.size() <= kLongestFolderPath ? inner : std::u16string{folder};
}
