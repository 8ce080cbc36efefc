// An image loaded for booting. It is unloaded again unless it is started.
#pragma once

#include <utility>

#include "uefi/base/device_path.h"

class BootImage {
public:
    BootImage() = default;
    explicit BootImage(const DevicePath& path);
    BootImage& operator=(BootImage&& other) noexcept;
    ~BootImage();

    EFI_STATUS LoadStatus() const { return status_; }
    bool IsLoaded() const { return status_ == EFI_SUCCESS; }
    EFI_HANDLE Handle() const { return handle_; }

    // Only for an image that is loaded. Returns what it exits with.
    EFI_STATUS Start();

private:
    // A refused image can have a handle too.
    EFI_HANDLE handle_ = nullptr;
    EFI_STATUS status_ = EFI_NOT_FOUND;
};
