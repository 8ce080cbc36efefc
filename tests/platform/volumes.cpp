#include "tests/platform/volumes.h"

#include <algorithm>
#include <list>
#include <numeric>

#include "tests/platform/images.h"
#include "tests/platform/internal.h"
#include "uefi/base/pool.h"
#include "uefi/base/protocols.h"
#include "uefi/dxe_services.h"
#include "uefi/protocol/firmware_volume2.h"
#include "uefi/protocol/firmware_volume_block.h"

namespace platform {
namespace {

constexpr uint8_t kErased = 0xFF;
constexpr uint8_t kUncheckedData = 0xAA;
constexpr uint8_t kValidState = EFI_FILE_HEADER_CONSTRUCTION | EFI_FILE_HEADER_VALID | EFI_FILE_DATA_VALID;

struct StoredFile {
    EFI_FFS_FILE_HEADER header;
    ByteView data;
    bool dispatched = false;
};

struct Volume : EFI_FIRMWARE_VOLUME2_PROTOCOL, EFI_FIRMWARE_VOLUME_BLOCK_PROTOCOL {
    // As in real firmware, the caller's memory stays in use.
    ByteView bytes;
    std::vector<StoredFile> files;
    EFI_HANDLE handle;
};

struct Volumes {
    EFI_DXE_SERVICES services;
    std::list<Volume> volumes;
    std::list<Bytes> keptBytes;
    EFI_BOOT_MODE bootMode = BOOT_WITH_FULL_CONFIGURATION;
    std::vector<ByteView> capsules;
};

template <typename Unit>
Unit Sum(ByteView bytes) {
    const auto units = ElementsOf<Unit>(bytes);
    return static_cast<Unit>(std::accumulate(units.begin(), units.end(), 0u));
}

// The header's checksum leaves out the state and the data's checksum.
uint8_t HeaderSum(EFI_FFS_FILE_HEADER header) {
    header.State = 0;
    header.IntegrityCheck &= 0xFF;
    return Sum<uint8_t>(BytesOf(header));
}

std::optional<std::vector<StoredFile>> ParseVolume(ByteView bytes) {
    const auto header = ReadAt<EFI_FIRMWARE_VOLUME_HEADER>(bytes);
    if (!header || header->Signature != EFI_FVH_SIGNATURE || header->FvLength > bytes.size()) return std::nullopt;
    if (header->HeaderLength > header->FvLength || Sum<uint16_t>(bytes.first(header->HeaderLength)))
        return std::nullopt;
    const uint8_t erased = header->Attributes & EFI_FVB2_ERASE_POLARITY ? kErased : 0;
    bytes = bytes.first(header->FvLength);

    std::vector<StoredFile> files;
    for (size_t offset = header->HeaderLength;;) {
        offset = AlignUp(offset, kFirmwareFileAlignment);
        const auto file = ReadAt<EFI_FFS_FILE_HEADER>(bytes, offset);
        if (!file || std::ranges::count(BytesOf(*file), erased) == sizeof *file) return files;
        const auto data = Slice(bytes, offset + sizeof *file, size_t{file->Size} - sizeof *file);
        if (!data || HeaderSum(*file) != 0) return std::nullopt;
        if ((file->State ^ erased) == kValidState && file->Type != EFI_FV_FILETYPE_FFS_PAD)
            files.push_back({*file, *data});
        offset += file->Size;
    }
}

const StoredFile* FindFile(const EFI_FIRMWARE_VOLUME2_PROTOCOL* self, const EFI_GUID& name) {
    for (const StoredFile& file : static_cast<const Volume*>(self)->files) {
        if (file.header.Name == name) return &file;
    }
    return nullptr;
}

EFI_STATUS Deliver(ByteView data, void** buffer, size_t* size) {
    const size_t room = std::exchange(*size, data.size());
    if (!*buffer) return (*buffer = PoolCopy(data).Release()) ? EFI_SUCCESS : EFI_OUT_OF_RESOURCES;
    return CopyBytes({static_cast<uint8_t*>(*buffer), room}, data) < data.size() ? EFI_WARN_BUFFER_TOO_SMALL
                                                                                 : EFI_SUCCESS;
}

EFI_STATUS ReadFile(const EFI_FIRMWARE_VOLUME2_PROTOCOL* self, const EFI_GUID* name, void** buffer, size_t* size,
                    EFI_FV_FILETYPE* type, uint32_t* attributes, uint32_t* authentication) {
    const StoredFile* file = FindFile(self, *name);
    if (!file) return EFI_NOT_FOUND;
    *type = file->header.Type;
    *attributes = *authentication = 0;
    if (buffer) return Deliver(file->data, buffer, size);
    *size = file->data.size();
    return EFI_SUCCESS;
}

EFI_STATUS ReadSection(const EFI_FIRMWARE_VOLUME2_PROTOCOL* self, const EFI_GUID* name, EFI_SECTION_TYPE type,
                       size_t instance, void** buffer, size_t* size, uint32_t* authentication) {
    const StoredFile* file = FindFile(self, *name);
    if (!file || file->header.Type == EFI_FV_FILETYPE_RAW) return EFI_NOT_FOUND;
    *authentication = 0;
    if (type == EFI_SECTION_ALL) return Deliver(file->data, buffer, size);
    for (ByteReader in{file->data}; !in.AtEnd(); in.Seek(AlignUp(in.Position(), kFirmwareSectionAlignment))) {
        const auto header = in.Read<EFI_COMMON_SECTION_HEADER>();
        const ByteView data = in.Bytes(size_t{header.Size} - sizeof header);
        if (!in.Ok()) break;
        if (header.Type == type && instance-- == 0) return Deliver(data, buffer, size);
    }
    return EFI_NOT_FOUND;
}

EFI_STATUS GetNextFile(const EFI_FIRMWARE_VOLUME2_PROTOCOL* self, void* key, EFI_FV_FILETYPE* type, EFI_GUID* name,
                       uint32_t* attributes, size_t* size) {
    const auto& files = static_cast<const Volume*>(self)->files;
    for (size_t& next = *static_cast<size_t*>(key); next < files.size();) {
        const StoredFile& file = files[next++];
        if (*type != EFI_FV_FILETYPE_ALL && *type != file.header.Type) continue;
        *type = file.header.Type;
        *name = file.header.Name;
        *attributes = 0;
        *size = file.data.size();
        return EFI_SUCCESS;
    }
    return EFI_NOT_FOUND;
}

DevicePath MemoryPath(ByteView bytes) {
    const auto start = reinterpret_cast<uintptr_t>(bytes.data());
    const Bytes range = ByteWriter{}.U32(EfiMemoryMappedIO).U64(start).U64(start + bytes.size() - 1).Take();
    return DevicePath{}.Append(DeviceNode{DeviceNodeKind::MemoryMapped, range});
}

EFI_STATUS ProcessFirmwareVolume(const void* start, size_t size, EFI_HANDLE* handle) {
    const auto files = ParseVolume(ViewBytes(start, size));
    if (!files) return EFI_VOLUME_CORRUPTED;
    Volume& volume = Lasting<Volumes>().volumes.emplace_back();
    volume.bytes = ViewBytes(start, size);
    volume.files = *files;
    volume.ReadFile = ReadFile;
    volume.ReadSection = ReadSection;
    volume.GetNextFile = GetNextFile;
    volume.KeySize = sizeof(size_t);
    volume.GetAttributes = [](auto* self, uint32_t* attributes) {
        *attributes = ReadAt<EFI_FIRMWARE_VOLUME_HEADER>(static_cast<const Volume*>(self)->bytes)->Attributes;
        return EFI_SUCCESS;
    };
    volume.GetPhysicalAddress = [](auto* self, uint64_t* address) {
        *address = reinterpret_cast<uintptr_t>(static_cast<const Volume*>(self)->bytes.data());
        return EFI_SUCCESS;
    };
    // The whole volume is one block.
    volume.GetBlockSize = [](auto* self, uint64_t block, size_t* blockSize, size_t* blockCount) {
        if (block > 0) return EFI_INVALID_PARAMETER;
        *blockSize = static_cast<const Volume*>(self)->bytes.size();
        *blockCount = 1;
        return EFI_SUCCESS;
    };
    InstallDevicePath(volume.handle, MemoryPath(volume.bytes));
    Install<EFI_FIRMWARE_VOLUME_BLOCK_PROTOCOL>(volume.handle, volume);
    Install<EFI_FIRMWARE_VOLUME2_PROTOCOL>(volume.handle, volume);
    *handle = volume.handle;
    return EFI_SUCCESS;
}

EFI_STATUS Dispatch() {
    EFI_STATUS status = EFI_NOT_FOUND;
    for (Volume& volume : Lasting<Volumes>().volumes) {
        for (StoredFile& file : volume.files) {
            if (file.header.Type != EFI_FV_FILETYPE_DRIVER || std::exchange(file.dispatched, true)) continue;
            const DevicePath path = DevicePath::Of(volume.handle).AppendNode(FirmwareFileNode{file.header.Name});
            EFI_HANDLE image = nullptr;
            if (EFI_ERROR(gBS->LoadImage(false, FirmwareImage(), path.Get(), nullptr, 0, &image))) continue;
            gBS->StartImage(image, nullptr, nullptr);
            status = EFI_SUCCESS;
        }
    }
    return status;
}

Bytes BuildFile(const VolumeFile& file) {
    ByteWriter data;
    for (const VolumeSection& section : file.sections) {
        const auto size = static_cast<uint32_t>(sizeof(EFI_COMMON_SECTION_HEADER) + section.data.size());
        data.Align(kFirmwareSectionAlignment).Write(EFI_COMMON_SECTION_HEADER{size, section.type}).Append(section.data);
    }
    EFI_FFS_FILE_HEADER header{file.name, 0, file.type, 0, 0, kValidState ^ kErased};
    header.Size = static_cast<uint32_t>(sizeof header + data.Size());
    header.IntegrityCheck = kUncheckedData << 8 | static_cast<uint8_t>(-HeaderSum(header));
    return ByteWriter{}.Write(header).Append(data.View()).Take();
}

void PublishHandOffBlocks() {
    Volumes& state = Lasting<Volumes>();
    EFI_HOB_HANDOFF_INFO_TABLE handOff{};
    handOff.Header = {EFI_HOB_TYPE_HANDOFF, sizeof handOff, 0};
    handOff.BootMode = state.bootMode;
    ByteWriter list;
    list.Write(handOff);
    for (const ByteView capsule : state.capsules) {
        const EFI_HOB_GENERIC_HEADER header{EFI_HOB_TYPE_UEFI_CAPSULE, sizeof(EFI_HOB_UEFI_CAPSULE), 0};
        list.Write(EFI_HOB_UEFI_CAPSULE{header, reinterpret_cast<uintptr_t>(capsule.data()), capsule.size()});
    }
    list.Write(EFI_HOB_GENERIC_HEADER{EFI_HOB_TYPE_END_OF_HOB_LIST, sizeof(EFI_HOB_GENERIC_HEADER), 0});
    gBS->InstallConfigurationTable(&EFI_HOB_LIST_GUID, state.keptBytes.emplace_back(list.Take()).data());
}

}  // namespace

Bytes BuildVolume(const std::vector<VolumeFile>& files) {
    constexpr uint8_t kRevision = 2;
    constexpr uint16_t kHeaderSize = sizeof(EFI_FIRMWARE_VOLUME_HEADER) + 2 * sizeof(EFI_FV_BLOCK_MAP_ENTRY);
    ByteWriter body;
    for (const VolumeFile& file : files) body.Append(BuildFile(file)).Align(kFirmwareFileAlignment, kErased);
    const auto size = static_cast<uint32_t>(kHeaderSize + body.Size());

    ByteWriter volume;
    volume.Write(EFI_FIRMWARE_VOLUME_HEADER{{},
                                            EFI_FIRMWARE_FILE_SYSTEM2_GUID,
                                            size,
                                            EFI_FVH_SIGNATURE,
                                            EFI_FVB2_ERASE_POLARITY,
                                            kHeaderSize,
                                            0,
                                            0,
                                            0,
                                            kRevision});
    volume.Write(EFI_FV_BLOCK_MAP_ENTRY{1, size}).Write(EFI_FV_BLOCK_MAP_ENTRY{});
    const auto checksum = static_cast<uint16_t>(-Sum<uint16_t>(volume.View()));
    WriteAt(volume.View(), offsetof(EFI_FIRMWARE_VOLUME_HEADER, Checksum), checksum);
    return volume.Append(body.View()).Take();
}

EFI_HANDLE AddVolume(const std::vector<VolumeFile>& files) {
    const Bytes& bytes = Lasting<Volumes>().keptBytes.emplace_back(BuildVolume(files));
    EFI_HANDLE handle = nullptr;
    ProcessFirmwareVolume(bytes.data(), bytes.size(), &handle);
    return handle;
}

void SetBootMode(EFI_BOOT_MODE mode) {
    Lasting<Volumes>().bootMode = mode;
    PublishHandOffBlocks();
}

void AddCapsule(ByteView capsule) {
    Volumes& state = Lasting<Volumes>();
    state.capsules.emplace_back(state.keptBytes.emplace_back(ToBytes(capsule)));
    PublishHandOffBlocks();
}

void SetUpVolumes() {
    EFI_DXE_SERVICES& services = Lasting<Volumes>().services;
    services.Dispatch = Dispatch;
    services.ProcessFirmwareVolume = ProcessFirmwareVolume;
    gBS->InstallConfigurationTable(&EFI_DXE_SERVICES::kGuid, &services);
    PublishHandOffBlocks();
}

}  // namespace platform
