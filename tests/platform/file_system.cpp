/*
 * Serves the UEFI simple file system protocol from a tree of nodes in memory. OpenVolume and Open
 * turn a path into a node and wrap it in an OpenFile, which the firmware sees as a plain protocol
 * pointer and the other calls cast back. Contents belong to the tree, while position and write
 * permission belong to one open, so two opens of a file share its bytes but not its position.
 * Writes and SetInfo pass MayChange and then Resize, which apply the volume's failure, write
 * protection and capacity. An open ends in Close or Delete, which bring openFiles down again.
 */
#include "tests/platform/file_system.h"

#include <algorithm>

#include "tests/platform/internal.h"
#include "uefi/base/text.h"

namespace platform {

// Parents own their children and the link back is weak, so the tree holds no ownership cycle. A
// node taken out of its parent lives on while an OpenFile still holds it.
struct FileNode {
    std::u16string name;
    uint64_t attributes = EFI_FILE_DIRECTORY;
    std::weak_ptr<FileNode> parent;
    std::vector<std::shared_ptr<FileNode>> children;
    Bytes contents;
    EFI_TIME time{};

    bool IsFolder() const { return attributes & EFI_FILE_DIRECTORY; }
};

namespace {

using Node = std::shared_ptr<FileNode>;

constexpr uint64_t kRevision = 0x00010000;
constexpr uint32_t kClusterSize = 512;
constexpr size_t kLongestName = 255;
constexpr uint64_t kEndOfFile = ~uint64_t{0};

struct OpenFile : EFI_FILE_PROTOCOL {
    FileSystem& volume;
    Node root;
    Node node;
    bool writable;
    uint64_t position = 0;
};

OpenFile& Self(EFI_FILE_PROTOCOL* file) { return *static_cast<OpenFile*>(file); }

std::vector<std::u16string_view> NamesIn(std::u16string_view path) {
    std::vector<std::u16string_view> names;
    while (!path.empty()) {
        const size_t length = std::min(path.find(u'\\'), path.size());
        if (length > 0) names.push_back(path.substr(0, length));
        path.remove_prefix(std::min(length + 1, path.size()));
    }
    return names;
}

bool IsValidName(std::u16string_view name) {
    return name.size() <= kLongestName && name.find_first_of(u"\"*/:<>?|") == name.npos &&
           std::ranges::none_of(name, [](char16_t c) { return c < u' '; });
}

// A null folder gives null, which lets Walk run on past a missing name. The root has no parent, so
// ".." there is null as well.
Node Child(const Node& folder, std::u16string_view name) {
    if (!folder) return nullptr;
    if (name == u".") return folder;
    if (name == u"..") return folder->parent.lock();
    for (const Node& child : folder->children) {
        if (EqualsIgnoringCase(child->name, name)) return child;
    }
    return nullptr;
}

Node Walk(Node node, std::span<const std::u16string_view> names) {
    for (const auto name : names) node = Child(node, name);
    return node;
}

Node AddChild(const Node& folder, std::u16string_view name, uint64_t attributes) {
    const Node child = folder->children.emplace_back(std::make_shared<FileNode>());
    child->name = name;
    child->attributes = attributes;
    child->parent = folder;
    gRT->GetTime(&child->time, nullptr);
    return child;
}

Node MakePath(Node node, std::u16string_view path) {
    for (const auto name : NamesIn(path)) {
        const Node child = Child(node, name);
        node = child ? child : AddChild(node, name, EFI_FILE_DIRECTORY);
    }
    return node;
}

uint64_t SpaceOf(const FileNode& node) {
    uint64_t space = node.contents.size();
    for (const Node& child : node.children) space += SpaceOf(*child);
    return space;
}

// AddFile does not look at the capacity, so the used space may exceed it; the min then gives 0
// instead of a huge wrapped number.
uint64_t FreeSpace(const FileSystem& volume) { return volume.capacity - std::min(volume.capacity, volume.UsedSpace()); }

// Size covers the fixed part and the name with its terminator: a two-letter name adds 6 bytes. The
// fixed size is passed in because sizeof(Header) may count more than the fields before the name.
template <typename Header>
Bytes WithName(Header header, size_t headerSize, std::u16string_view name) {
    header.Size = headerSize + (name.size() + 1) * sizeof(char16_t);
    return ByteWriter{}.Append(BytesOf(header).first(headerSize)).Ucs2(name).Take();
}

Bytes Describe(const FileNode& node, std::u16string_view name) {
    const uint64_t size = node.contents.size();
    const EFI_FILE_INFO info{0, size, AlignUp(size, kClusterSize), node.time, node.time, node.time, node.attributes,
                             {}};
    return WithName(info, SIZE_OF_EFI_FILE_INFO, name);
}

EFI_STATUS MayChange(const OpenFile& file) {
    if (file.volume.failure) return file.volume.failure;
    if (file.volume.writeProtected) return EFI_WRITE_PROTECTED;
    return file.writable ? EFI_SUCCESS : EFI_ACCESS_DENIED;
}

// FreeSpace already counts the present contents, so just the growth is compared with it: with 100
// bytes free, a 300-byte file may grow to 400. Shrinking works even on a full volume.
EFI_STATUS Resize(OpenFile& file, uint64_t size) {
    Bytes& contents = file.node->contents;
    if (size > contents.size() && size - contents.size() > FreeSpace(file.volume)) return EFI_VOLUME_FULL;
    contents.resize(size);
    return EFI_SUCCESS;
}

EFI_FILE_PROTOCOL* NewOpenFile(FileSystem& volume, const Node& root, const Node& node, bool writable);

EFI_STATUS Open(EFI_FILE_PROTOCOL* self, EFI_FILE_PROTOCOL** opened, const char16_t* path, uint64_t mode,
                uint64_t attributes) {
    constexpr uint64_t kReadWrite = EFI_FILE_MODE_READ | EFI_FILE_MODE_WRITE;
    const OpenFile& from = Self(self);
    const bool create = mode == (kReadWrite | EFI_FILE_MODE_CREATE);
    const bool writable = create || mode == kReadWrite;
    if (!opened || !path || (!writable && mode != EFI_FILE_MODE_READ)) return EFI_INVALID_PARAMETER;
    if (from.volume.failure) return from.volume.failure;
    if (writable && from.volume.writeProtected) return EFI_WRITE_PROTECTED;
    const auto names = NamesIn(path);
    if (!*path || !std::ranges::all_of(names, IsValidName)) return EFI_INVALID_PARAMETER;

    const Node start = *path == u'\\' ? from.root : from.node;
    Node node = Walk(start, names);
    if (!node) {
        // Walk returns the start itself for an empty list, so there is at least one name here and
        // the subtraction cannot wrap.
        const Node folder = Walk(start, std::span{names}.first(names.size() - 1));
        if (!create || !folder || !folder->IsFolder()) return EFI_NOT_FOUND;
        // A new node does not meet the read-only check below, so a file created as read-only can
        // still be filled through this first open.
        node = AddChild(folder, names.back(),
                        attributes & EFI_FILE_DIRECTORY ? attributes : attributes | EFI_FILE_ARCHIVE);
    } else if (writable && node->attributes & EFI_FILE_READ_ONLY) {
        return EFI_ACCESS_DENIED;
    }
    *opened = NewOpenFile(from.volume, from.root, node, writable);
    return EFI_SUCCESS;
}

EFI_STATUS Close(EFI_FILE_PROTOCOL* self) {
    --Self(self).volume.openFiles;
    delete &Self(self);
    return EFI_SUCCESS;
}

EFI_STATUS Delete(EFI_FILE_PROTOCOL* self) {
    const OpenFile& file = Self(self);
    const Node folder = file.node->parent.lock();
    // Decided before Close, which destroys the object that file refers to. The root has no parent
    // and so cannot be deleted, nor can a folder that still has children. The handle is closed in
    // either case, as UEFI requires.
    const bool deletable = MayChange(file) == EFI_SUCCESS && folder && file.node->children.empty();
    if (deletable) std::erase(folder->children, file.node);
    Close(self);
    return deletable ? EFI_SUCCESS : EFI_WARN_DELETE_FAILURE;
}

EFI_STATUS ReadFolderEntry(OpenFile& folder, size_t* size, void* buffer) {
    std::vector<std::u16string> names;
    // For a folder, position counts entries, not bytes. The list is rebuilt for each call, with
    // the two dot entries first everywhere but in the root.
    if (folder.node != folder.root) names = {u".", u".."};
    for (const Node& child : folder.node->children) names.push_back(child->name);
    if (folder.position >= names.size()) {
        *size = 0;
        return EFI_SUCCESS;
    }
    const std::u16string& name = names[folder.position];
    const EFI_STATUS status = CopyOut(Describe(*Child(folder.node, name), name), size, buffer);
    // Staying on the entry when the copy fails lets the caller come back with a larger buffer and
    // get the same one.
    if (status == EFI_SUCCESS) ++folder.position;
    return status;
}

EFI_STATUS Read(EFI_FILE_PROTOCOL* self, size_t* size, void* buffer) {
    OpenFile& file = Self(self);
    if (file.volume.failure) return file.volume.failure;
    if (file.node->IsFolder()) return ReadFolderEntry(file, size, buffer);
    // SetPosition accepts positions past the end, and subspan must not start there. Exactly at the
    // end, the read succeeds with size 0.
    if (file.position > file.node->contents.size()) return EFI_DEVICE_ERROR;
    *size = CopyBytes({static_cast<uint8_t*>(buffer), *size}, ByteView{file.node->contents}.subspan(file.position));
    file.position += *size;
    return EFI_SUCCESS;
}

EFI_STATUS Write(EFI_FILE_PROTOCOL* self, size_t* size, const void* buffer) {
    OpenFile& file = Self(self);
    // Zeroed at once, so each early return below reports that nothing was written.
    ByteView data = ViewBytes(buffer, std::exchange(*size, 0));
    if (file.node->IsFolder()) return EFI_UNSUPPORTED;
    if (const EFI_STATUS refusal = MayChange(file)) return refusal;
    if (auto& left = file.volume.bytesUntilFailure) {
        // With 10 bytes left, a write of 16 stores 10 and marks the drive as failed, while a write
        // of exactly 10 succeeds. The refusal check came earlier, so the shortened data is still
        // stored and the failure is returned at the end.
        if (data.size() > *left) file.volume.failure = EFI_DEVICE_ERROR;
        data = data.first(std::min(data.size(), *left));
        *left -= data.size();
    }
    Bytes& contents = file.node->contents;
    // Writing past the end grows the file over the gap: 10 bytes at position 100 of a 40-byte file
    // make it 110 long. Taking the larger size keeps a write in the middle from cutting off the
    // tail.
    if (const EFI_STATUS full = Resize(file, std::max(contents.size(), file.position + data.size()))) return full;
    *size = CopyBytes(MutableByteView{contents}.subspan(file.position), data);
    file.position += *size;
    return file.volume.failure;
}

EFI_STATUS GetPosition(EFI_FILE_PROTOCOL* self, uint64_t* position) {
    *position = Self(self).position;
    return Self(self).node->IsFolder() ? EFI_UNSUPPORTED : EFI_SUCCESS;
}

EFI_STATUS SetPosition(EFI_FILE_PROTOCOL* self, uint64_t position) {
    OpenFile& file = Self(self);
    if (file.node->IsFolder() && position != 0) return EFI_UNSUPPORTED;
    file.position = position == kEndOfFile ? file.node->contents.size() : position;
    return EFI_SUCCESS;
}

EFI_STATUS GetInfo(EFI_FILE_PROTOCOL* self, const EFI_GUID* type, size_t* size, void* buffer) {
    const OpenFile& file = Self(self);
    const FileSystem& volume = file.volume;
    if (volume.failure) return volume.failure;
    if (*type == EFI_FILE_INFO::kGuid) return CopyOut(Describe(*file.node, file.node->name), size, buffer);
    if (*type == EFI_FILE_SYSTEM_VOLUME_LABEL::kGuid) return CopyOut(BytesWithTerminator(volume.label), size, buffer);
    if (*type != EFI_FILE_SYSTEM_INFO::kGuid) return EFI_UNSUPPORTED;
    const EFI_FILE_SYSTEM_INFO info{0, volume.writeProtected, volume.capacity, FreeSpace(volume), kClusterSize, {}};
    return CopyOut(WithName(info, SIZE_OF_EFI_FILE_SYSTEM_INFO, volume.label), size, buffer);
}

EFI_STATUS SetInfo(EFI_FILE_PROTOCOL* self, const EFI_GUID* type, size_t size, const void* buffer) {
    OpenFile& file = Self(self);
    if (*type != EFI_FILE_INFO::kGuid) return EFI_UNSUPPORTED;
    if (const EFI_STATUS refusal = MayChange(file)) return refusal;
    ByteReader in{ViewBytes(buffer, size)};
    EFI_FILE_INFO info{};
    CopyBytes(MutableBytesOf(info), in.Bytes(SIZE_OF_EFI_FILE_INFO));
    const std::u16string name = in.Ucs2();
    if (!in.Ok() || info.Size > size || info.Size < in.Position()) return EFI_BAD_BUFFER_SIZE;
    // Finding the file itself is fine: it happens when the name stays or changes in letter case
    // alone.
    const Node namesake = Child(file.node->parent.lock(), name);
    const bool changesKind = (info.Attribute ^ file.node->attributes) & EFI_FILE_DIRECTORY;
    if (changesKind || (namesake && namesake != file.node)) return EFI_ACCESS_DENIED;
    file.node->name = name;
    file.node->attributes = info.Attribute;
    return Resize(file, info.FileSize);
}

EFI_STATUS Flush(EFI_FILE_PROTOCOL* self) { return MayChange(Self(self)); }

EFI_FILE_PROTOCOL* NewOpenFile(FileSystem& volume, const Node& root, const Node& node, bool writable) {
    RequireTplAtMost(TPL_CALLBACK, "opening a file");
    ++volume.openFiles;
    return new OpenFile{
        {kRevision, Open, Close, Delete, Read, Write, GetPosition, SetPosition, GetInfo, SetInfo, Flush},
        volume,
        root,
        node,
        writable};
}

}  // namespace

FileSystem::FileSystem() : root_(std::make_shared<FileNode>()) {
    Revision = kRevision;
    OpenVolume = [](EFI_SIMPLE_FILE_SYSTEM_PROTOCOL* self, EFI_FILE_PROTOCOL** root) {
        auto& volume = *static_cast<FileSystem*>(self);
        // The root opens as writable even on a protected volume; MayChange refuses the later
        // changes. On failure *root is left untouched.
        if (!volume.failure) *root = NewOpenFile(volume, volume.root_, volume.root_, true);
        return volume.failure;
    };
}

// Goes past the protocol's checks: write protection, failure and capacity do not apply. An
// existing file at the path gets the new contents.
void FileSystem::AddFile(std::u16string_view path, ByteView contents) {
    const Node file = MakePath(root_, path);
    file->attributes = EFI_FILE_ARCHIVE;
    file->contents = ToBytes(contents);
}

void FileSystem::AddFolder(std::u16string_view path) { MakePath(root_, path); }

std::optional<Bytes> FileSystem::Contents(std::u16string_view path) const {
    const Node file = Walk(root_, NamesIn(path));
    return file && !file->IsFolder() ? std::optional{file->contents} : std::nullopt;
}

std::vector<std::u16string> FileSystem::List(std::u16string_view folder) const {
    std::vector<std::u16string> names;
    if (const Node node = Walk(root_, NamesIn(folder))) {
        for (const Node& child : node->children) names.push_back(child->name);
    }
    return names;
}

uint64_t FileSystem::UsedSpace() const { return SpaceOf(*root_); }

}  // namespace platform
