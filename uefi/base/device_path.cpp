#include "uefi/base/device_path.h"

#include <algorithm>

#include "uefi/base/protocols.h"

namespace {

constexpr size_t kHeaderSize = sizeof(EFI_DEVICE_PATH_PROTOCOL);
constexpr DeviceNode kEndNode{DeviceNodeKind::End, {}};

std::optional<DeviceNode> ReadNode(ByteReader& in) {
    const auto kind = DeviceNodeKind{in.Be16()};
    const size_t length = in.U16();
    if (length < kHeaderSize) return std::nullopt;
    const ByteView data = in.Bytes(length - kHeaderSize);
    if (!in.Ok()) return std::nullopt;
    return DeviceNode{kind, data};
}

void WriteNode(ByteWriter& out, const DeviceNode& node) {
    const ByteView data = node.data.first(std::min(node.data.size(), UINT16_MAX - kHeaderSize));
    out.Be16(static_cast<uint16_t>(node.kind)).U16(static_cast<uint16_t>(kHeaderSize + data.size())).Append(data);
}

ByteView WithoutEndNode(ByteView path) { return path.first(path.size() - kHeaderSize); }

Bytes Terminated(ByteWriter& nodes) {
    WriteNode(nodes, kEndNode);
    return nodes.Take();
}

}  // namespace

DevicePath::DevicePath() {
    ByteWriter out;
    bytes_ = Terminated(out);
}

std::optional<DevicePath> DevicePath::Parse(ByteView bytes) {
    ByteReader in{bytes};
    ByteWriter out;
    while (const auto node = ReadNode(in)) {
        if (node->kind == DeviceNodeKind::End) {
            DevicePath path;
            path.bytes_ = Terminated(out);
            return path;
        }
        WriteNode(out, *node);
    }
    return std::nullopt;
}

DevicePath DevicePath::From(const EFI_DEVICE_PATH_PROTOCOL* path) {
    DevicePath copy;
    // Such a path comes without a size, so each node's own length is all there is to go by.
    while (path && path->Length >= kHeaderSize) {
        const ByteView bytes = ViewBytes(path, path->Length);
        ByteReader in{bytes};
        const DeviceNode node = *ReadNode(in);
        if (node.kind == DeviceNodeKind::End) break;
        copy.Append(node);
        path = reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL*>(std::to_address(bytes.end()));
    }
    return copy;
}

DevicePath DevicePath::Of(EFI_HANDLE handle) { return From(ProtocolOn<EFI_DEVICE_PATH_PROTOCOL>(handle)); }

const EFI_DEVICE_PATH_PROTOCOL* DevicePath::Get() const {
    return reinterpret_cast<const EFI_DEVICE_PATH_PROTOCOL*>(bytes_.data());
}

std::vector<DeviceNode> DevicePath::Nodes() const& {
    std::vector<DeviceNode> nodes;
    ByteReader in{WithoutEndNode(bytes_)};
    while (const auto node = ReadNode(in)) nodes.push_back(*node);
    return nodes;
}

bool DevicePath::Contains(DeviceNodeKind kind) const {
    return std::ranges::any_of(Nodes(), [kind](const DeviceNode& node) { return node.kind == kind; });
}

bool DevicePath::StartsWith(const DevicePath& prefix) const {
    const ByteView start = WithoutEndNode(prefix.bytes_);
    const auto own = Slice(WithoutEndNode(bytes_), 0, start.size());
    return own && SameBytes(*own, start);
}

DevicePath DevicePath::Subpath(size_t firstNode, size_t count) const {
    const std::vector<DeviceNode> nodes = Nodes();
    DevicePath part;
    for (size_t i = firstNode; i < nodes.size() && i - firstNode < count; ++i) part.Append(nodes[i]);
    return part;
}

DevicePath& DevicePath::Append(const DeviceNode& node) {
    ByteWriter out;
    WriteNode(out.Append(WithoutEndNode(bytes_)), node);
    bytes_ = Terminated(out);
    return *this;
}

DevicePath& DevicePath::Append(const DevicePath& tail) {
    bytes_ = ByteWriter{}.Append(WithoutEndNode(bytes_)).Append(tail.bytes_).Take();
    return *this;
}

DevicePath& DevicePath::AppendFile(std::u16string_view name) {
    return Append(DeviceNode{DeviceNodeKind::FilePath, ByteWriter{}.Ucs2(name).View()});
}

std::optional<DevicePath::Match> DevicePath::LocateDevice(const EFI_GUID& protocol) const {
    const EFI_DEVICE_PATH_PROTOCOL* remaining = Get();
    EFI_HANDLE handle = nullptr;
    if (EFI_ERROR(gBS->LocateDevicePath(&protocol, &remaining, &handle))) return std::nullopt;
    return Match{handle, From(remaining)};
}
