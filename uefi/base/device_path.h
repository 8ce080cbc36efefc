// A device path as a value: checked once when it is made, then walked and joined without pointer arithmetic.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "uefi/base/bytes.h"
#include "uefi/protocol/device_path.h"

/// One node; it points into the path that it came from.
struct DeviceNode {
    DeviceNodeKind kind;
    ByteView data;  ///< What follows the node's header.

    uint8_t Type() const { return static_cast<uint16_t>(kind) >> 8; }
    uint8_t SubType() const { return static_cast<uint8_t>(kind); }

    /// The data as a node layout, when the node is of that kind and long enough.
    template <typename Layout>
    std::optional<Layout> As() const {
        return kind == Layout::kKind ? ReadAt<Layout>(data) : std::nullopt;
    }

    friend bool operator==(const DeviceNode& a, const DeviceNode& b) {
        return a.kind == b.kind && SameBytes(a.data, b.data);
    }
};

class DevicePath {
public:
    /// A lone end node.
    DevicePath();

    /// The path at the start of outside bytes; nothing when a node is too short or the end node is missing.
    static std::optional<DevicePath> Parse(ByteView bytes);
    /// A copy of another driver's path, which may be null. It stops at a node that is too short.
    static DevicePath From(const EFI_DEVICE_PATH_PROTOCOL* path);
    /// The handle's path; empty when it has none.
    static DevicePath Of(EFI_HANDLE handle);

    bool Empty() const { return bytes_.size() == sizeof(EFI_DEVICE_PATH_PROTOCOL); }
    /// With the end node.
    ByteView View() const { return bytes_; }
    const EFI_DEVICE_PATH_PROTOCOL* Get() const;

    /// Without the end node. Deleted for temporaries, which the nodes would outlive.
    std::vector<DeviceNode> Nodes() const&;
    std::vector<DeviceNode> Nodes() const&& = delete;

    bool Contains(DeviceNodeKind kind) const;
    bool StartsWith(const DevicePath& prefix) const;

    /// The first node of a layout's kind.
    template <typename Layout>
    std::optional<Layout> Find() const {
        for (const DeviceNode& node : Nodes()) {
            if (const auto layout = node.As<Layout>()) return layout;
        }
        return std::nullopt;
    }

    /// Some of the nodes as a path of their own.
    DevicePath Subpath(size_t firstNode, size_t count = SIZE_MAX) const;

    DevicePath& Append(const DeviceNode& node);
    DevicePath& Append(const DevicePath& tail);
    DevicePath& AppendFile(std::u16string_view name);
    template <typename Layout>
    DevicePath& AppendNode(const Layout& layout) {
        return Append(DeviceNode{Layout::kKind, BytesOf(layout)});
    }

    struct Match;
    /// The handle with the protocol whose own path is the longest start of this one.
    std::optional<Match> LocateDevice(const EFI_GUID& protocol) const;

    friend bool operator==(const DevicePath&, const DevicePath&) = default;

private:
    Bytes bytes_;
};

struct DevicePath::Match {
    EFI_HANDLE handle;
    DevicePath remaining;
};
