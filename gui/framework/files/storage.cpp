#include "gui/framework/files/storage.h"

#include <algorithm>

#include "uefi/base/device_path.h"
#include "uefi/base/file.h"
#include "uefi/base/firmware_file.h"
#include "uefi/base/format.h"
#include "uefi/base/pool.h"
#include "uefi/base/protocols.h"
#include "uefi/base/text.h"
#include "uefi/protocol/block_io.h"
#include "uefi/protocol/disk_io.h"
#include "uefi/protocol/firmware_volume_block.h"
#include "uefi/protocol/load_file.h"

namespace {

class SizedFile : public KitFile {
public:
    explicit SizedFile(uint64_t size) : size_{size} {}
    uint64_t Size() override { return size_; }

private:
    uint64_t size_;
};

class MemoryRange final : public SizedFile {
public:
    MemoryRange(uint64_t address, uint64_t length) : SizedFile{length}, address_{address} {}

private:
    EFI_STATUS ReadAt(uint64_t position, MutableByteView buffer) override {
        CopyBytes(buffer, ViewBytes(reinterpret_cast<const void*>(address_ + position), buffer.size()));
        return EFI_SUCCESS;
    }

    uint64_t address_;
};

class VolumeFile final : public SizedFile {
public:
    VolumeFile(File file, uint64_t size) : SizedFile{size}, file_{std::move(file)} {}

private:
    EFI_STATUS ReadAt(uint64_t position, MutableByteView buffer) override {
        if (const EFI_STATUS status = file_.Seek(position); EFI_ERROR(status)) return status;
        return file_.Read(buffer) == buffer.size() ? EFI_SUCCESS : EFI_DEVICE_ERROR;
    }

    File file_;
};

// The data is fetched at the first read.
class FirmwareFile final : public SizedFile {
public:
    FirmwareFile(const EFI_FIRMWARE_VOLUME2_PROTOCOL& volume, const EFI_GUID& name, uint64_t size)
        : SizedFile{size}, volume_{volume}, name_{name} {}

private:
    EFI_STATUS ReadAt(uint64_t position, MutableByteView buffer) override {
        if (!data_) {
            EFI_FV_FILETYPE type = 0;
            uint32_t attributes = 0;
            uint32_t authentication = 0;
            const EFI_STATUS status =
                volume_.ReadFile(&volume_, &name_, data_.OutVoid(), &dataSize_, &type, &attributes, &authentication);
            if (EFI_ERROR(status)) return status;
        }
        const auto part = Slice(ViewBytes(data_.Get(), dataSize_), position, buffer.size());
        if (!part) return EFI_VOLUME_CORRUPTED;
        CopyBytes(buffer, *part);
        return EFI_SUCCESS;
    }

    const EFI_FIRMWARE_VOLUME2_PROTOCOL& volume_;
    EFI_GUID name_;
    Pool<uint8_t> data_;
    size_t dataSize_ = 0;
};

// A section has to be read to learn its size, so it is kept from the start.
class FirmwareSection final : public SizedFile {
public:
    explicit FirmwareSection(Bytes data) : SizedFile{data.size()}, data_{std::move(data)} {}

private:
    EFI_STATUS ReadAt(uint64_t position, MutableByteView buffer) override {
        CopyBytes(buffer, ByteView{data_}.subspan(position));
        return EFI_SUCCESS;
    }

    Bytes data_;
};

class BlockRange final : public SizedFile {
public:
    BlockRange(EFI_DISK_IO_PROTOCOL& disk, uint32_t mediaId, uint64_t start, uint64_t length)
        : SizedFile{length}, disk_{disk}, mediaId_{mediaId}, start_{start} {}

private:
    EFI_STATUS ReadAt(uint64_t position, MutableByteView buffer) override {
        return disk_.ReadDisk(&disk_, mediaId_, start_ + position, buffer.size(), buffer.data());
    }

    EFI_DISK_IO_PROTOCOL& disk_;
    uint32_t mediaId_;
    uint64_t start_;
};

// The device delivers its file from the start at every read, so there is no position to move.
class LoadFileDevice final : public KitFile {
public:
    LoadFileDevice(EFI_LOAD_FILE_PROTOCOL& device, DevicePath path) : device_{device}, path_{std::move(path)} {}

    uint64_t Size() override {
        size_t size = 0;
        if (size_ == 0 && device_.LoadFile(&device_, path_.Get(), false, &size, nullptr) == EFI_BUFFER_TOO_SMALL) {
            size_ = size;
        }
        return size_;
    }
    EFI_STATUS Read(MutableByteView buffer) override {
        return buffer.size() > Size() ? EFI_END_OF_FILE : ReadAt(0, buffer);
    }
    EFI_STATUS Seek(uint64_t, SeekOrigin) override { return EFI_UNSUPPORTED; }

private:
    EFI_STATUS ReadAt(uint64_t, MutableByteView buffer) override {
        size_t size = buffer.size();
        return device_.LoadFile(&device_, path_.Get(), false, &size, buffer.data());
    }

    EFI_LOAD_FILE_PROTOCOL& device_;
    DevicePath path_;
    uint64_t size_ = 0;
};

template <typename Protocol>
EFI_HANDLE NthHandle(size_t index) {
    const auto handles = HandlesWith<Protocol>();
    return index < handles.size() ? handles[index] : nullptr;
}

std::unique_ptr<KitFile> OpenWholeVolume(EFI_HANDLE volume) {
    const auto* blocks = ProtocolOn<EFI_FIRMWARE_VOLUME_BLOCK_PROTOCOL>(volume);
    uint64_t address = 0;
    if (!blocks || EFI_ERROR(blocks->GetPhysicalAddress(blocks, &address))) return nullptr;
    uint64_t length = 0;
    size_t size = 0;
    size_t count = 0;
    for (uint64_t block = 0; !EFI_ERROR(blocks->GetBlockSize(blocks, block, &size, &count)) && count > 0;
         block += count) {
        length += uint64_t{size} * count;
    }
    return OpenMemoryRange(address, length);
}

bool NameMatches(const EFI_FIRMWARE_VOLUME2_PROTOCOL& volume, const EFI_GUID& file, std::string_view name) {
    std::u16string guid = Format(u"%g", file);
    std::u16string digits = ToUcs2(name);
    std::erase(guid, u'-');
    std::erase(digits, u'-');
    const size_t shared = std::min(guid.size(), digits.size());
    if (EqualsIgnoringCase(guid.substr(0, shared), digits.substr(0, shared))) return true;

    Bytes section;
    return !EFI_ERROR(ReadFvSection(volume, file, EFI_SECTION_USER_INTERFACE, 0, section)) &&
           EqualsIgnoringCase(Ucs2Field(section), ToUcs2(name));
}

std::unique_ptr<KitFile> OpenBlockRange(EFI_HANDLE device, uint64_t start, uint64_t length) {
    const auto* blocks = ProtocolOn<EFI_BLOCK_IO_PROTOCOL>(device);
    auto* disk = ProtocolOn<EFI_DISK_IO_PROTOCOL>(device);
    if (!blocks || !disk) return nullptr;
    const EFI_BLOCK_IO_MEDIA& media = *blocks->Media;
    const uint64_t size = media.BlockSize * (media.LastBlock + 1);
    if (start > size || length > size - start) return nullptr;
    return std::make_unique<BlockRange>(*disk, media.MediaId, start, length > 0 ? length : size - start);
}

std::unique_ptr<KitFile> OpenLoadFile(EFI_HANDLE handle) {
    auto* device = ProtocolOn<EFI_LOAD_FILE_PROTOCOL>(handle);
    return device ? std::make_unique<LoadFileDevice>(*device, DevicePath::Of(handle)) : nullptr;
}

}  // namespace

std::unique_ptr<KitFile> OpenMemoryRange(uint64_t address, uint64_t length) {
    return std::make_unique<MemoryRange>(address, length);
}

std::unique_ptr<KitFile> KitFileOpenSimpleFs(EFI_HANDLE volume, std::string_view path, uint64_t mode) {
    File file = File::OpenRoot(volume).Open(ToUcs2(path), mode);
    const auto info = file.Info();
    return info ? std::make_unique<VolumeFile>(std::move(file), info->size) : nullptr;
}

std::unique_ptr<KitFile> KitFileOpenFv(EFI_HANDLE handle, std::string_view name, uint8_t sectionType) {
    const auto* volume = ProtocolOn<EFI_FIRMWARE_VOLUME2_PROTOCOL>(handle);
    if (!volume) return nullptr;
    if (name.empty()) return OpenWholeVolume(handle);

    Bytes key(volume->KeySize);
    EFI_GUID file = {};
    size_t size = 0;
    do {
        EFI_FV_FILETYPE type = EFI_FV_FILETYPE_ALL;
        uint32_t attributes = 0;
        if (EFI_ERROR(volume->GetNextFile(volume, key.data(), &type, &file, &attributes, &size))) return nullptr;
    } while (!NameMatches(*volume, file, name));

    if (sectionType == EFI_SECTION_ALL) return std::make_unique<FirmwareFile>(*volume, file, size);
    Bytes section;
    if (EFI_ERROR(ReadFvSection(*volume, file, sectionType, 0, section))) return nullptr;
    return std::make_unique<FirmwareSection>(std::move(section));
}

std::unique_ptr<KitFile> OpenStorage(const KitPath& path, uint64_t mode, uint8_t defaultSectionType) {
    switch (path.kind) {
        case KitPath::Kind::FileSystem:
            return KitFileOpenSimpleFs(NthHandle<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(path.device), path.name, mode);
        case KitPath::Kind::FirmwareVolume:
            return KitFileOpenFv(NthHandle<EFI_FIRMWARE_VOLUME2_PROTOCOL>(path.device), path.name,
                                 path.sectionType.value_or(defaultSectionType));
        case KitPath::Kind::Memory:
            // The whole address space is one byte more than a length can say.
            return OpenMemoryRange(path.start, path.length > 0 ? path.length : 0 - std::max<uint64_t>(path.start, 1));
        case KitPath::Kind::BlockRange:
            return OpenBlockRange(NthHandle<EFI_BLOCK_IO_PROTOCOL>(path.device), path.start, path.length);
        case KitPath::Kind::LoadFile: return OpenLoadFile(NthHandle<EFI_LOAD_FILE_PROTOCOL>(path.device));
    }
    return nullptr;
}
