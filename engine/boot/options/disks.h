// Finds the disk or file system that a boot option's device path stands for.
#pragma once

#include "uefi/base/device_path.h"

#pragma pack(push, 1)
// The platform's node for a drive that only the legacy BIOS can reach.
struct LegacyDriveNode {
    static constexpr auto kKind = DeviceNodeKind{0x0509};
    uint8_t bus;
    uint8_t device;
    uint8_t function;
    uint8_t driveNumber;
};
#pragma pack(pop)

constexpr char16_t kRemovableMediaFile[] = u"\\EFI\\BOOT\\BOOTX64.EFI";

// The path's first node in that layout, when it is of that kind.
template <typename Layout>
std::optional<Layout> LeadingNode(const DevicePath& path) {
    return path.Empty() ? std::nullopt : path.Nodes().front().As<Layout>();
}

// The disk that a partition lies on; the handle itself when it is no partition or its disk cannot be found.
EFI_HANDLE GetWholeDiskHandle(EFI_HANDLE handle);

// Drive sizes are shown in decimal units, as drives are sold, wherever they appear: in megabytes here and in the file
// lists, in tenths of a gigabyte on the dashboard. Each is cut to its last digit, so the figures always agree.
constexpr uint64_t kBytesPerMegabyte = 1'000'000;

// The bytes of the whole drive that a disk, partition or volume handle lies on, when its media is present.
std::optional<uint64_t> GetDriveBytes(EFI_HANDLE handle);

// " (1000204MB) " for a path that leads to a present ATA or USB drive.
std::optional<std::u16string> GetDriveSizeText(const DevicePath& path);

// The full form of a path that starts at a partition.
std::optional<DevicePath> ExpandHardDrivePath(const DevicePath& path);

// For a path that starts with a USB class or WWID node: a file system of such a device that holds a loader, or null.
EFI_HANDLE FindUsbDeviceFileSystem(const DevicePath& path);

// Drops the blanks that drives pad their names with.
std::u16string WithoutTrailingSpaces(std::u16string_view name);
