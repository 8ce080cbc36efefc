#include "uefi/base/file.h"

#include "uefi/base/pool.h"
#include "uefi/base/protocols.h"
#include "uefi/base/text.h"

namespace {

/// Calls a service that reports the size it needs.
template <typename Service>
std::optional<Bytes> ReadSized(Service service) {
    size_t size = 0;
    if (service(&size, nullptr) != EFI_BUFFER_TOO_SMALL) return std::nullopt;
    auto record = TryAllocateBytes(size);
    if (!record || EFI_ERROR(service(&size, record->data()))) return std::nullopt;
    return record;
}

std::optional<Bytes> ReadInfo(EFI_FILE_PROTOCOL* file, const EFI_GUID& type) {
    if (!file) return std::nullopt;
    return ReadSized([&](size_t* size, void* buffer) { return file->GetInfo(file, &type, size, buffer); });
}

/// Splits a record into its fixed part and the name that ends it.
template <typename Record>
std::pair<Record, std::u16string> SplitRecord(ByteView bytes, size_t nameOffset) {
    Record record{};
    ByteReader in{bytes};
    CopyBytes(MutableBytesOf(record), in.Bytes(nameOffset));
    return {record, Ucs2Field(in.Rest())};
}

std::optional<FileInfo> ParseFileInfo(const std::optional<Bytes>& bytes) {
    if (!bytes) return std::nullopt;
    const auto [info, name] = SplitRecord<EFI_FILE_INFO>(*bytes, SIZE_OF_EFI_FILE_INFO);
    return FileInfo{name, info.FileSize, info.Attribute, info.ModificationTime};
}

}  // namespace

File& File::operator=(File&& other) noexcept {
    const File replaced{std::exchange(file_, std::exchange(other.file_, nullptr))};
    return *this;
}

File::~File() {
    if (file_) file_->Close(file_);
}

File File::OpenRoot(EFI_HANDLE volume) {
    auto* fileSystem = ProtocolOn<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(volume);
    EFI_FILE_PROTOCOL* root = nullptr;
    return fileSystem && !EFI_ERROR(fileSystem->OpenVolume(fileSystem, &root)) ? File{root} : File{};
}

File File::Open(const std::u16string& path, uint64_t mode, uint64_t attributes) const {
    EFI_FILE_PROTOCOL* opened = nullptr;
    return file_ && !EFI_ERROR(file_->Open(file_, &opened, path.c_str(), mode, attributes)) ? File{opened} : File{};
}

std::optional<FileInfo> File::Info() const { return ParseFileInfo(ReadInfo(file_, EFI_FILE_INFO::kGuid)); }

std::optional<FileSystemInfo> File::VolumeInfo() const {
    const auto bytes = ReadInfo(file_, EFI_FILE_SYSTEM_INFO::kGuid);
    if (!bytes) return std::nullopt;
    const auto [info, label] = SplitRecord<EFI_FILE_SYSTEM_INFO>(*bytes, SIZE_OF_EFI_FILE_SYSTEM_INFO);
    return FileSystemInfo{label, info.VolumeSize, info.FreeSpace, info.ReadOnly};
}

std::optional<FileInfo> File::NextEntry() const {
    if (!file_) return std::nullopt;
    return ParseFileInfo(ReadSized([this](size_t* size, void* buffer) { return file_->Read(file_, size, buffer); }));
}

EFI_STATUS File::Seek(uint64_t position) const { return file_ ? file_->SetPosition(file_, position) : EFI_NOT_FOUND; }

std::optional<size_t> File::Read(MutableByteView buffer) const {
    size_t size = buffer.size();
    if (!file_ || (size > 0 && EFI_ERROR(file_->Read(file_, &size, buffer.data())))) return std::nullopt;
    return size;
}

std::optional<Bytes> File::ReadAll() const {
    const auto info = Info();
    if (!info || info->IsFolder() || EFI_ERROR(Seek(0))) return std::nullopt;
    auto bytes = TryAllocateBytes(info->size);
    if (!bytes || Read(*bytes) != bytes->size()) return std::nullopt;
    return bytes;
}

EFI_STATUS File::Write(ByteView bytes) const {
    if (!file_) return EFI_NOT_FOUND;
    size_t size = bytes.size();
    const EFI_STATUS status = size > 0 ? file_->Write(file_, &size, bytes.data()) : EFI_SUCCESS;
    if (EFI_ERROR(status)) return status;
    return size == bytes.size() ? file_->Flush(file_) : EFI_VOLUME_FULL;
}

EFI_STATUS File::Truncate(uint64_t size) const {
    auto info = ReadInfo(file_, EFI_FILE_INFO::kGuid);
    if (!info || !WriteAt(*info, offsetof(EFI_FILE_INFO, FileSize), size)) return EFI_DEVICE_ERROR;
    return file_->SetInfo(file_, &EFI_FILE_INFO::kGuid, info->size(), info->data());
}

EFI_STATUS File::ReplaceFile(const std::u16string& path, ByteView bytes) const {
    return Open(path, EFI_FILE_MODE_READ | EFI_FILE_MODE_WRITE | EFI_FILE_MODE_CREATE).Replace(bytes);
}

EFI_STATUS File::Replace(ByteView bytes) const {
    const auto info = Info();
    if (!info || info->IsFolder() || EFI_ERROR(Seek(0))) return EFI_ACCESS_DENIED;
    // The old contents stay until the new ones are known to fit.
    const EFI_STATUS status = Write(bytes);
    if (EFI_ERROR(status)) return status;
    return info->size > bytes.size() ? Truncate(bytes.size()) : EFI_SUCCESS;
}

void File::Delete() {
    if (EFI_FILE_PROTOCOL* file = std::exchange(file_, nullptr)) file->Delete(file);
}
