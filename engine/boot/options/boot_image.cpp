#include "engine/boot/options/boot_image.h"

#include "engine/startup.h"
#include "uefi/system_table.h"

BootImage::BootImage(const DevicePath& path) {
    status_ = gBS->LoadImage(true, gImageHandle, path.Get(), nullptr, 0, &handle_);
}

BootImage& BootImage::operator=(BootImage&& other) noexcept {
    std::swap(handle_, other.handle_);
    std::swap(status_, other.status_);
    return *this;
}

BootImage::~BootImage() {
    if (handle_) gBS->UnloadImage(handle_);
}

EFI_STATUS BootImage::Start() { return gBS->StartImage(std::exchange(handle_, nullptr), nullptr, nullptr); }
