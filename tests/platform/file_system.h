// A file system in memory that behaves like FAT: names ignore case, and folders below the root list "." and "..".
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "uefi/base/bytes.h"
#include "uefi/protocol/simple_file_system.h"

namespace platform {

struct FileNode;

/// Paths are written with backslashes, from the root.
class FileSystem : public EFI_SIMPLE_FILE_SYSTEM_PROTOCOL {
public:
    FileSystem();

    /// These make the folders on the way.
    void AddFile(std::u16string_view path, ByteView contents);
    void AddFolder(std::u16string_view path);

    std::optional<Bytes> Contents(std::u16string_view path) const;
    /// The names in a folder, oldest first.
    std::vector<std::u16string> List(std::u16string_view folder = u"") const;
    uint64_t UsedSpace() const;

    std::u16string label = u"VOLUME";
    uint64_t capacity = 256 << 20;
    bool writeProtected = false;
    /// What every operation but Close answers; set it for a drive that was pulled or has broken.
    EFI_STATUS failure = EFI_SUCCESS;
    /// The write that would pass this many further bytes stores those and breaks the drive.
    std::optional<uint64_t> bytesUntilFailure;
    /// Files and folders that the firmware has not closed.
    int openFiles = 0;

private:
    std::shared_ptr<FileNode> root_;
};

}  // namespace platform
