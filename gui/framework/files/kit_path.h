// The path syntax of the file layer. Letters may be of either case, and the numbers after a colon are hexadecimal.
//
//   fsN:path               a file on the Nth file system
//   fvN:name[:section]     a firmware file, by the start of its GUID or by its name; without one, the whole volume
//   a:start[:length]       a range of memory
//   bN:start[:length]      a range of the Nth block device
//   lN:                    what the Nth Load File device delivers
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct KitPath {
    enum class Kind : uint8_t { LoadFile, Memory, FirmwareVolume, FileSystem, BlockRange };

    Kind kind = Kind::FileSystem;
    size_t device = 0;
    std::string name;
    std::optional<uint8_t> sectionType;
    uint64_t start = 0;
    uint64_t length = 0;  // 0 reaches to the end.
};

std::optional<KitPath> ParseKitPath(std::string_view path);

// What follows the first colon, or the root folder when nothing does.
std::string SubPathOf(std::string_view path);

// Completes a path that has no colon. Nothing when the folder names no volume either.
std::optional<std::string> JoinKitPath(std::string_view folder, std::string_view path);

// A volume can also be named by the start of its label, with '_' standing for a space.
bool MatchesVolumeLabel(std::string_view volumePart, std::u16string_view label);

// The name behind "file://".
std::optional<std::string_view> FileUrlName(std::string_view path);
// Whether the name has the form fsN:\path.
bool NamesFileSystem(std::string_view name);
