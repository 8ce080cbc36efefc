// The file layer under the raster kit: one way to read files, firmware sections, disk ranges and memory.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "uefi/base/bytes.h"

enum class SeekOrigin : uint8_t { Start, Current, End };

class KitFile {
public:
    virtual ~KitFile() = default;

    virtual uint64_t Size() = 0;
    uint64_t Position() const { return position_; }
    // All or nothing: a read past the end gives EFI_END_OF_FILE and leaves the position alone.
    virtual EFI_STATUS Read(MutableByteView buffer);
    // From the end only the offset 0 is supported. A place beyond the end gives EFI_NOT_FOUND.
    virtual EFI_STATUS Seek(uint64_t offset, SeekOrigin origin);

private:
    // The range lies inside the file.
    virtual EFI_STATUS ReadAt(uint64_t position, MutableByteView buffer) = 0;

    uint64_t position_ = 0;
};

// The folder against which a path without a colon is completed. While it is empty, such paths fail.
extern std::string gKitCurrentDirectory;

// Opens a path of any form in kit_path.h, or one whose volume is named by its label. Devices are numbered afresh at
// each call. The mode is for file systems, and the section type for firmware paths that name none. Null on failure.
std::unique_ptr<KitFile> KitFileOpenPath(std::string_view path, uint64_t mode, uint8_t defaultSectionType);

// Opens the built-in font by its name, or a "file://" name on the first file system that has it, trying the driver's
// own first. The flags are the read and write bits of an EFI open mode. Null on failure.
std::unique_ptr<KitFile> KitFileOpen(std::string_view path, uint16_t flags);
