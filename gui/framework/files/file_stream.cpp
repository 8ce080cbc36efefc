#include "gui/framework/files/file_stream.h"

#include "uefi/protocol/simple_file_system.h"

FileStream::FileStream(std::string_view path) : file_{KitFileOpen(path, EFI_FILE_MODE_READ)} {}

size_t FileStream::Available(size_t wanted) const { return file_ ? std::min(wanted, Length() - file_->Position()) : 0; }

size_t FileStream::Read(std::span<uint8_t> buffer) {
    const size_t count = Available(buffer.size());
    return count > 0 && !EFI_ERROR(file_->Read(buffer.first(count))) ? count : 0;
}

size_t FileStream::Skip(size_t count) {
    count = Available(count);
    return count > 0 && !EFI_ERROR(file_->Seek(count, SeekOrigin::Current)) ? count : 0;
}

bool FileStream::Rewind() {
    if (file_ && EFI_ERROR(file_->Seek(0, SeekOrigin::Start))) file_.reset();
    return IsOpen();
}
