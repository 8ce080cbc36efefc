#include "update/net/download.h"

#include "uefi/base/device_path.h"
#include "uefi/base/file.h"
#include "uefi/base/text.h"
#include "update/image/signature.h"
#include "update/net/http.h"
#include "update/net/zip.h"

char16_t gDownloadFileName[128] = u"\\Download.zip";

namespace {

constexpr std::u16string_view kUnnamedImage = u"\\Download.CAP";
constexpr std::string_view kFileNameTrace = "gStg2BackupFileNames1[0].FileName = %s\n";

void SetDownloadFileName(std::u16string_view name) {
    const bool usable = !name.empty() && name.size() < std::size(gDownloadFileName);
    StoreUcs2Field(MutableBytesOf(gDownloadFileName), usable ? name : kUnnamedImage);
    Trace("gStg2BackupFileNames1[0].FileName = %s, outFileName = %s\n", gDownloadFileName, name);
}

bool IsUsbDriveOnRootBus(EFI_HANDLE volume) {
    const DevicePath path = DevicePath::Of(volume);
    const auto nodes = path.Nodes();
    if (!nodes.empty()) Trace("PartitionDevicePath->Type = %x\n", nodes[0].Type());
    return nodes.size() >= 3 && nodes[0].kind == DeviceNodeKind::Acpi && nodes[1].kind == DeviceNodeKind::Pci &&
           nodes[2].kind == DeviceNodeKind::Usb;
}

/// Returns the status of the last drive.
EFI_STATUS CopyFileToUSB(ByteView contents) {
    Trace("CopyFileToUSB\n");
    Trace(kFileNameTrace, gDownloadFileName);
    EFI_STATUS status = EFI_NOT_FOUND;
    for (EFI_HANDLE volume : HandlesWith<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>()) {
        if (IsUsbDriveOnRootBus(volume)) status = File::OpenRoot(volume).ReplaceFile(gDownloadFileName, contents);
    }
    return status;
}

EFI_STATUS Download_File(VEXA_DOWNLOAD_PROTOCOL* self, const char* host, const char* path, bool unzip, bool copyToUsb,
                         const void** rom, uint64_t* romSize) {
    Trace("Download_File\n");
    if (!self->Session || !host || !path) return EFI_INVALID_PARAMETER;
    HTTP_SESSION& session = *self->Session;
    session.Rom = Bytes{};

    Bytes archive;
    const EFI_STATUS status = HTTP_GET(session, host, path, archive);
    if (Failed(status, "HTTP_GET File cmd Fail\nHTTP_RecieveFile Fail\n")) return status;
    Trace("HTTPptr->zipRomSize = %d\n", archive.size());

    // Also when only the archive is wanted: nothing that a server sent reaches a drive unless it is a signed image,
    // and then only that image, without whatever else the archive holds.
    ZipMember member;
    const EFI_STATUS unpacked = Unzip_ROM(archive, member);
    if (Failed(unpacked, "File Unzip fail, Status = %r\n")) return unzip ? unpacked : status;
    SetDownloadFileName(member.name);
    Trace(kFileNameTrace, gDownloadFileName);
    if (copyToUsb && IsImageTrusted(member.data, ImageOrigin::Download)) CopyFileToUSB(member.data);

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
