// Labels hard-disk boot options with the board's connector and the disk's model.
#pragma once

#include <optional>
#include <string>

#include "uefi/base/device_path.h"

void NameBootOptionsByPort();

// The labelled description of a short-form hard-drive path; nothing when it should stay as it is.
std::optional<std::u16string> AppendBootOptionPortName(const DevicePath& path, const std::u16string& description);

std::u16string GetDiskName(EFI_HANDLE disk);

// Counted from 0; index 4 is the M.2 socket.
std::optional<uint16_t> GetSataPortIndex(EFI_HANDLE disk);

// How the board names its storage port of that index, ready for the disk's name to follow: "SATA6G_1: " or "M.2: ".
std::u16string SataPortLabel(size_t index);

// The label of the port that the disk hangs on, for every screen that names it.
std::optional<std::u16string> GetDiskPortLabel(EFI_HANDLE disk);
