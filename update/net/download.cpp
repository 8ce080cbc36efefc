#include "update/net/download.h"

#include <algorithm>
#include <span>
#include <vector>

#include "uefi/base/device_path.h"
#include "uefi/base/file.h"
#include "uefi/base/text.h"
#include "update/image/signature.h"
#include "update/net/http.h"
#include "update/net/zip.h"

char16_t gDownloadFileName[128] = u"\\Download.zip";

namespace {

constexpr std::u16string_view kUnnamedImage = u"Download.CAP";
constexpr std::u16string_view kImageExtension = u".cap";
constexpr std::u16string_view kNumberedName = u"%s-%d%s";
// The first name, then the same with "-1" to "-99" before its extension.
constexpr unsigned kNamesToTry = 100;
// With the backslash in front, the longest number and the terminator, every name to try fits the buffer.
constexpr size_t kLongestName = std::size(gDownloadFileName) - sizeof "\\-99";
constexpr std::string_view kFileNameTrace = "gStg2BackupFileNames1[0].FileName = %s\n";

/// A server names the file, but may neither choose its folder nor make it anything but a capsule.
std::u16string ImageFileName(std::u16string_view member) {
    const bool isCapsule = member.size() > kImageExtension.size() && member.size() <= kLongestName &&
                           EqualsIgnoringCase(member.substr(member.size() - kImageExtension.size()), kImageExtension);
    return std::u16string{isCapsule ? member : kUnnamedImage};
}

std::u16string NumberedName(std::u16string_view name, unsigned number) {
    if (number == 0) return std::u16string{name};
    const size_t dot = name.size() - kImageExtension.size();
    return Format(kNumberedName, name.substr(0, dot), number, name.substr(dot));
}

void SetDownloadFileName(std::u16string_view name) {
    StoreUcs2Field(MutableBytesOf(gDownloadFileName), name.empty() ? u"" : u"\\" + std::u16string{name});
}

bool IsUsbDriveOnRootBus(EFI_HANDLE volume) {
    const DevicePath path = DevicePath::Of(volume);
    const auto nodes = path.Nodes();
    if (!nodes.empty()) Trace("PartitionDevicePath->Type = %x\n", nodes[0].Type());
    return nodes.size() >= 3 && nodes[0].kind == DeviceNodeKind::Acpi && nodes[1].kind == DeviceNodeKind::Pci &&
           nodes[2].kind == DeviceNodeKind::Usb;
}

enum class Place { Free, HoldsTheImage, Taken };

Place PlaceFor(const File& root, const std::u16string& name, ByteView image) {
    const File existing = root.Open(name);
    if (!existing) return Place::Free;
    const auto info = existing.Info();
    if (!info || info->IsFolder() || info->size != image.size()) return Place::Taken;
    const auto contents = existing.ReadAll();
    return contents && SameBytes(*contents, image) ? Place::HoldsTheImage : Place::Taken;
}

/// Only into a file that it makes: one that is there already belongs to the user. A write that fails takes the file
/// away again, so that no drive keeps a part of an image.
EFI_STATUS WriteNewFile(const File& root, const std::u16string& name, ByteView image) {
    File file = root.Open(name, EFI_FILE_MODE_READ | EFI_FILE_MODE_WRITE | EFI_FILE_MODE_CREATE);
    const auto info = file.Info();
    if (!info || info->IsFolder() || info->size != 0) return EFI_ACCESS_DENIED;
    const EFI_STATUS status = file.Write(image);
    if (EFI_ERROR(status)) file.Delete();
    return status;
}

/// The first name that every drive has free or already holds the image under, so that the user finds the copy under
/// one name everywhere.
std::optional<std::u16string> NameOnEveryDrive(std::span<const File> roots, std::u16string_view wanted,
                                               ByteView image) {
    for (unsigned number = 0; number < kNamesToTry; ++number) {
        std::u16string name = NumberedName(wanted, number);
        if (std::ranges::none_of(roots,
                                 [&](const File& root) { return PlaceFor(root, name, image) == Place::Taken; })) {
            return name;
        }
    }
    return std::nullopt;
}

/// The status of the last drive; nothing when every name to try holds a file of the user's. The file-name buffer names
/// the copy once a drive holds it.
std::optional<EFI_STATUS> CopyFileToUSB(std::u16string_view wanted, ByteView image) {
    Trace("CopyFileToUSB\n");
    std::vector<File> roots;
    for (EFI_HANDLE volume : HandlesWith<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>()) {
        if (File root = IsUsbDriveOnRootBus(volume) ? File::OpenRoot(volume) : File{}) roots.push_back(std::move(root));
    }
    const auto name = NameOnEveryDrive(roots, wanted, image);
    if (!name) return std::nullopt;
    Trace(kFileNameTrace, *name);
    EFI_STATUS status = EFI_NOT_FOUND;
    bool held = false;
    for (const File& root : roots) {
        status = PlaceFor(root, *name, image) == Place::Free ? WriteNewFile(root, *name, image) : EFI_SUCCESS;
        held = held || !EFI_ERROR(status);
    }
    if (held) SetDownloadFileName(*name);
    return status;
}

EFI_STATUS Download_File(VEXA_DOWNLOAD_PROTOCOL* self, const char* host, const char* path, bool unzip, bool copyToUsb,
                         const void** rom, uint64_t* romSize) {
    Trace("Download_File\n");
    if (!self->Session || !host || !path) return EFI_INVALID_PARAMETER;
    HTTP_SESSION& session = *self->Session;
    session.Rom = Bytes{};
    // Until this download is on a drive, the pages have no file to name.
    SetDownloadFileName({});

    Bytes archive;
    const EFI_STATUS status = HTTP_GET(session, host, path, archive);
    if (Failed(status, "HTTP_GET File cmd Fail\nHTTP_RecieveFile Fail\n")) return status;
    Trace("HTTPptr->zipRomSize = %d\n", archive.size());

    // Also when only the archive is wanted: nothing that a server sent reaches a drive unless it is a signed image,
    // and then only that image, without whatever else the archive holds.
    ZipMember member;
    const EFI_STATUS unpacked = Unzip_ROM(archive, member);
    if (Failed(unpacked, "File Unzip fail, Status = %r\n")) return unzip ? unpacked : status;
    const std::u16string name = ImageFileName(member.name);
    Trace("gStg2BackupFileNames1[0].FileName = %s, outFileName = %s\n", name, member.name);
    // A drive on which every name is taken keeps no copy, and the user must hear of that before anything is flashed.
    if (copyToUsb && IsImageTrusted(member.data, ImageOrigin::Download) && !CopyFileToUSB(name, member.data)) {
        Trace("No free name for %s\n", name);
        return EFI_ACCESS_DENIED;
    }

    if (unzip) {
        session.Rom = std::move(member.data);
        *rom = session.Rom.data();
        *romSize = session.Rom.size();
        Trace("*Rom = %x\n*RomSize = %d\n", *rom, *romSize);
    }
    return EFI_SUCCESS;
}

}  // namespace

VEXA_DOWNLOAD_PROTOCOL vexadownload{.Download_File = Download_File, .GetProgress = Download_GetProgress};
