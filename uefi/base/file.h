// An owner for an open file or folder of a Simple File System.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "uefi/base/bytes.h"
#include "uefi/protocol/simple_file_system.h"

struct FileInfo {
    std::u16string name;
    uint64_t size = 0;
    uint64_t attributes = 0;
    EFI_TIME modified{};

    bool IsFolder() const { return (attributes & EFI_FILE_DIRECTORY) != 0; }
};

struct FileSystemInfo {
    std::u16string label;
    uint64_t size = 0;
    uint64_t freeSpace = 0;
    bool readOnly = false;
};

/// A file that could not be opened is empty, and every operation on it fails.
class File {
public:
    File() = default;
    explicit File(EFI_FILE_PROTOCOL* adopted) : file_(adopted) {}
    File(File&& other) noexcept : file_(std::exchange(other.file_, nullptr)) {}
    File& operator=(File&& other) noexcept;
    ~File();

    /// The root folder of the file system on the handle.
    static File OpenRoot(EFI_HANDLE volume);

    File Open(const std::u16string& path, uint64_t mode = EFI_FILE_MODE_READ, uint64_t attributes = 0) const;

    explicit operator bool() const { return file_ != nullptr; }
    EFI_FILE_PROTOCOL* Get() const { return file_; }

    std::optional<FileInfo> Info() const;
    std::optional<FileSystemInfo> VolumeInfo() const;
    /// A folder's next entry; nothing at its end or on an error.
    std::optional<FileInfo> NextEntry() const;

    EFI_STATUS Seek(uint64_t position) const;
    /// The count read, which is short at the end of the file.
    std::optional<size_t> Read(MutableByteView buffer) const;
    std::optional<Bytes> ReadAll() const;
    /// Succeeds only when every byte was written and flushed.
    EFI_STATUS Write(ByteView bytes) const;

    /// Makes this file hold exactly these bytes.
    EFI_STATUS Replace(ByteView bytes) const;
    /// Removes the file from its volume, which leaves this one empty.
    void Delete();

    /// Makes a file below this folder hold exactly these bytes.
    EFI_STATUS ReplaceFile(const std::u16string& path, ByteView bytes) const;

private:
    EFI_STATUS Truncate(uint64_t size) const;

    EFI_FILE_PROTOCOL* file_ = nullptr;
};
