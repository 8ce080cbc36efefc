// LoadImage and StartImage for code that is linked into the test. An image's bytes are "host image: NAME\n", followed
// by its HII package list if it has one; NAME picks the entry function. Any other bytes fail to load.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "uefi/base/bytes.h"
#include "uefi/system_table.h"

namespace platform {

using ImageEntry = std::function<EFI_STATUS(EFI_HANDLE image, EFI_SYSTEM_TABLE* system)>;

/// A driver stays loaded when its entry succeeds; an application is unloaded when its entry returns.
void RegisterDriver(const std::string& name, ImageEntry entry);
void RegisterApplication(const std::string& name, ImageEntry entry);
/// Makes loading the image answer with the status, such as EFI_SECURITY_VIOLATION.
void RefuseImage(const std::string& name, EFI_STATUS status);

Bytes HostImage(const std::string& name, ByteView packageList = {});

/// Loads the image from memory and starts it.
EFI_STATUS RunImage(ByteView image);
/// The firmware's own image handle, to be the parent of others.
EFI_HANDLE FirmwareImage();

/// The names of the images started so far, in order.
const std::vector<std::string>& StartedImages();

}  // namespace platform
