#include "tests/platform/images.h"

#include <list>
#include <map>

#include "tests/platform/internal.h"
#include "uefi/base/pool.h"
#include "uefi/base/protocols.h"
#include "uefi/base/text.h"
#include "uefi/protocol/firmware_volume2.h"
#include "uefi/protocol/hii_package_list.h"
#include "uefi/protocol/load_file.h"
#include "uefi/protocol/loaded_image.h"
#include "uefi/protocol/simple_file_system.h"

namespace platform {
namespace {

constexpr std::string_view kImagePrefix = "host image: ";
constexpr uint32_t kLoadedImageRevision = 0x1000;

struct Program {
    ImageEntry entry;
    bool application = false;
    EFI_STATUS refusal = EFI_SUCCESS;
};

struct Image : EFI_LOADED_IMAGE_PROTOCOL {
    std::string name;
    Bytes bytes;
    Bytes packageList;
    DevicePath filePath;
    EFI_HANDLE handle;
    bool started;
};

struct Images {
    std::map<std::string, Program> programs;
    std::list<Image> loaded;
    std::vector<std::string> started;
};

Image* ImageOn(EFI_HANDLE handle) { return static_cast<Image*>(ProtocolOn<EFI_LOADED_IMAGE_PROTOCOL>(handle)); }

std::optional<Bytes> ReadFromVolume(const DevicePath::Match& source) {
    const auto file = source.remaining.Find<FirmwareFileNode>();
    const auto* volume = ProtocolOn<EFI_FIRMWARE_VOLUME2_PROTOCOL>(source.handle);
    Pool<void> section;
    size_t size = 0;
    uint32_t authentication = 0;
    if (!file ||
        volume->ReadSection(volume, &file->FvFileName, EFI_SECTION_PE32, 0, section.Out(), &size, &authentication)) {
        return std::nullopt;
    }
    return ToBytes(ViewBytes(section.Get(), size));
}

std::optional<Bytes> ReadFromFileSystem(const DevicePath::Match& source) {
    std::u16string path;
    for (const DeviceNode& node : source.remaining.Nodes()) {
        if (node.kind != DeviceNodeKind::FilePath) return std::nullopt;
        path += u'\\' + Ucs2Field(node.data);
    }
    auto* volume = ProtocolOn<EFI_SIMPLE_FILE_SYSTEM_PROTOCOL>(source.handle);
    EFI_FILE_PROTOCOL *root = nullptr, *file = nullptr;
    if (EFI_ERROR(volume->OpenVolume(volume, &root))) return std::nullopt;
    const EFI_STATUS opened = root->Open(root, &file, path.c_str(), EFI_FILE_MODE_READ, 0);
    root->Close(root);
    if (EFI_ERROR(opened)) return std::nullopt;

    size_t size = 0;
    const bool measured = !file->SetPosition(file, UINT64_MAX) && !file->GetPosition(file, &size);
    Bytes contents(size);
    const bool read = measured && !file->SetPosition(file, 0) && !file->Read(file, &size, contents.data());
    file->Close(file);
    return read ? std::optional{contents} : std::nullopt;
}

std::optional<Bytes> ReadThroughLoadFile(const DevicePath::Match& source, bool bootPolicy) {
    auto* loader = ProtocolOn<EFI_LOAD_FILE_PROTOCOL>(source.handle);
    size_t size = 0;
    const auto load = [&](void* buffer) {
        return loader->LoadFile(loader, source.remaining.Get(), bootPolicy, &size, buffer);
    };
    if (load(nullptr) != EFI_BUFFER_TOO_SMALL) return std::nullopt;
    Bytes contents(size);
    return EFI_ERROR(load(contents.data())) ? std::nullopt : std::optional{contents};
}

std::optional<Bytes> ReadImage(const DevicePath& path, bool bootPolicy) {
    if (const auto source = path.LocateDevice(EFI_FIRMWARE_VOLUME2_PROTOCOL::kGuid)) return ReadFromVolume(*source);
    if (const auto source = path.LocateDevice(EFI_SIMPLE_FILE_SYSTEM_PROTOCOL::kGuid))
        return ReadFromFileSystem(*source);
    if (const auto source = path.LocateDevice(EFI_LOAD_FILE_PROTOCOL::kGuid))
        return ReadThroughLoadFile(*source, bootPolicy);
    return std::nullopt;
}

Image& AddImage(EFI_HANDLE parent, const DevicePath& path) {
    Image& image = Lasting<Images>().loaded.emplace_back();
    const auto device = path.LocateDevice(EFI_DEVICE_PATH_PROTOCOL::kGuid);
    image.filePath = device ? device->remaining : path;
    image.Revision = kLoadedImageRevision;
    image.ParentHandle = parent;
    image.SystemTable = gST;
    image.DeviceHandle = device ? device->handle : nullptr;
    image.FilePath = const_cast<EFI_DEVICE_PATH_PROTOCOL*>(image.filePath.Get());
    Install<EFI_LOADED_IMAGE_PROTOCOL>(image.handle, image);
    return image;
}

void Forget(Image& image) {
    Uninstall<EFI_LOADED_IMAGE_PROTOCOL>(image.handle, image);
    gBS->UninstallProtocolInterface(image.handle, &EFI_HII_PACKAGE_LIST_PROTOCOL::kGuid, image.packageList.data());
    Lasting<Images>().loaded.remove_if([&image](const Image& other) { return &other == &image; });
}

EFI_STATUS LoadImage(bool bootPolicy, EFI_HANDLE parent, const EFI_DEVICE_PATH_PROTOCOL* path, const void* source,
                     size_t sourceSize, EFI_HANDLE* handle) {
    RequireTplAtMost(TPL_CALLBACK, "LoadImage");
    if (!handle || !ImageOn(parent)) return EFI_INVALID_PARAMETER;
    const auto bytes = source ? ToBytes(ViewBytes(source, sourceSize)) : ReadImage(DevicePath::From(path), bootPolicy);
    if (!bytes) return EFI_NOT_FOUND;

    const std::string_view text{reinterpret_cast<const char*>(bytes->data()), bytes->size()};
    const size_t lineEnd = text.find('\n');
    if (!text.starts_with(kImagePrefix) || lineEnd == text.npos) return EFI_LOAD_ERROR;
    const std::string name{text.substr(kImagePrefix.size(), lineEnd - kImagePrefix.size())};
    const Program& program = Lasting<Images>().programs[name];
    if (program.refusal) return program.refusal;
    if (!program.entry) Violation("no entry function is registered for the image " + name);

    Image& image = AddImage(parent, DevicePath::From(path));
    image.name = name;
    image.bytes = *bytes;
    image.ImageBase = image.bytes.data();
    image.ImageSize = image.bytes.size();
    image.ImageCodeType = program.application ? EfiLoaderCode : EfiBootServicesCode;
    image.ImageDataType = program.application ? EfiLoaderData : EfiBootServicesData;
    image.packageList = ToBytes(ByteView{*bytes}.subspan(lineEnd + 1));
    if (!image.packageList.empty())
        Install(image.handle, EFI_HII_PACKAGE_LIST_PROTOCOL::kGuid, image.packageList.data());
    *handle = image.handle;
    return EFI_SUCCESS;
}

EFI_STATUS StartImage(EFI_HANDLE handle, size_t* exitDataSize, char16_t** exitData) {
    RequireTplAtMost(TPL_CALLBACK, "StartImage");
    Image* image = ImageOn(handle);
    if (!image || std::exchange(image->started, true)) return EFI_INVALID_PARAMETER;
    Lasting<Images>().started.push_back(image->name);
    const Program program = Lasting<Images>().programs[image->name];
    const EFI_TPL tpl = TaskPriority();
    const EFI_STATUS status = program.entry(handle, gST);
    if (TaskPriority() != tpl) Violation("the image " + image->name + " returned at another task priority");
    if (exitDataSize) *exitDataSize = 0;
    if (exitData) *exitData = nullptr;
    if (program.application || EFI_ERROR(status)) Forget(*image);
    return status;
}

EFI_STATUS UnloadImage(EFI_HANDLE handle) {
    Image* image = ImageOn(handle);
    if (!image) return EFI_INVALID_PARAMETER;
    const EFI_STATUS status = !image->started ? EFI_SUCCESS : image->Unload ? image->Unload(handle) : EFI_UNSUPPORTED;
    if (!EFI_ERROR(status)) Forget(*image);
    return status;
}

}  // namespace

void RegisterDriver(const std::string& name, ImageEntry entry) {
    Lasting<Images>().programs[name] = {std::move(entry), false};
}

void RegisterApplication(const std::string& name, ImageEntry entry) {
    Lasting<Images>().programs[name] = {std::move(entry), true};
}

void RefuseImage(const std::string& name, EFI_STATUS status) { Lasting<Images>().programs[name].refusal = status; }

Bytes HostImage(const std::string& name, ByteView packageList) {
    return ByteWriter{}.Append(BytesOfElements(std::string{kImagePrefix} + name + '\n')).Append(packageList).Take();
}

EFI_STATUS RunImage(ByteView image) {
    EFI_HANDLE handle = nullptr;
    const EFI_STATUS status = gBS->LoadImage(false, FirmwareImage(), nullptr, image.data(), image.size(), &handle);
    return EFI_ERROR(status) ? status : gBS->StartImage(handle, nullptr, nullptr);
}

EFI_HANDLE FirmwareImage() { return Lasting<Images>().loaded.front().handle; }

const std::vector<std::string>& StartedImages() { return Lasting<Images>().started; }

void SetUpImages() {
    gBS->LoadImage = LoadImage;
    gBS->StartImage = StartImage;
    gBS->UnloadImage = UnloadImage;
    AddImage(nullptr, {}).started = true;
}

}  // namespace platform
