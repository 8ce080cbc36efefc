// SATA disks and USB drives, with the handles and protocols that real bus, partition and file-system drivers give them.
#pragma once

#include "tests/platform/file_system.h"
#include "uefi/base/device_path.h"

namespace platform {

/// Lives as long as the process.
struct Drive {
    /// The whole device: Block I/O over `blocks`, Disk I/O, Disk Info, and on USB also USB I/O.
    EFI_HANDLE handle = nullptr;
    Bytes blocks;
    /// What block reads and writes answer.
    EFI_STATUS blockFailure = EFI_SUCCESS;

    /// The one partition, with the file system; null on a raw disk.
    EFI_HANDLE partition = nullptr;
    FileSystem files;

    DevicePath PathOf(std::u16string_view file) const { return DevicePath::Of(partition).AppendFile(file); }
    /// Removes the handles; files that are still open fail from then on.
    void Pull();
};

Drive& AddUsbDrive(std::u16string_view product = u"Flash Drive");
Drive& AddSataDisk(uint16_t port, std::string_view model = "Hard Disk");
/// A disk without a partition that is a PCI function of its own. The contents are padded to whole blocks.
Drive& AddRawDisk(PciNode slot, ByteView contents);

}  // namespace platform
