// The file-system volumes that the tools read and write, and whole-file operations on paths such as "fs1:\a\b.cap".
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gui/widgets/widget_types.h"
#include "uefi/base/bytes.h"
#include "uefi/base/file.h"
#include "uefi/types.h"

struct Volume {
    EFI_HANDLE handle;
    std::u16string name;         // "fs1:\"
    std::u16string displayText;  // "fs1:\ [7632 MB]"
};

struct UsbVolume {
    size_t volumeNumber;
    std::u16string name;         // That of the volume.
    std::u16string displayText;  // "fs0:\ [USB 7632 MB]", numbered among the USB volumes.
};

struct VolumeList {
    std::vector<Volume> volumes;
    std::vector<UsbVolume> usbVolumes;
};

// The list that a file dialog works on. A screenshot, which can be taken inside such a dialog, makes its own.
extern VolumeList gVolumeList;

// Rebuilds gVolumeList. EFI_UNSUPPORTED when there is no volume.
EFI_STATUS ScanVolumes();
void FreeVolumeList();
VolumeList EnumerateVolumes();

uint64_t ParseVolumeIndex(std::u16string_view path);
std::u16string_view TrimCharacter(std::u16string_view text, char16_t character);

enum class FileAccess { Read, Create };

// An empty File on failure.
File OpenVolumeFile(const VolumeList& list, std::u16string_view path, FileAccess access);

// Empty on failure.
Bytes ReadWholeFile(File& file);

// Replaces the file's contents. True only when all of the bytes are on the volume.
bool WriteWholeFile(File& file, ByteView contents);

enum class SaveResult { Saved, NotCreated, NotWritten };

// Opens, writes and closes. A new file that could not be written whole is removed again.
SaveResult SaveVolumeFile(const VolumeList& list, std::u16string_view path, ByteView contents);

struct DirectoryEntry {
    std::u16string name;
    bool isFolder;
    uint64_t size;
    EFI_TIME time;
};
using DirectoryListing = std::vector<DirectoryEntry>;
using NameFilters = std::array<std::u16string_view, 2>;  // Extensions, such as ".cap" and ".CAP".

// The folders (with "..") and the files whose names end in one of the extensions, in the volume's order. The case
// counts: each extension is given as it may be written.
std::optional<DirectoryListing> ListDirectory(const VolumeList& list, std::u16string_view folder,
                                              const NameFilters& filters);

// An entry's line in a file list: its name, its size or "<DIR>", and its date.
std::u16string FormatDirectoryLine(const DirectoryEntry& entry);

// Where a file list draws the three fields of those lines, so that they line up in any font: sizes end at one place.
constexpr ListColumn kDirectoryColumns[] = {{0, 330}, {340, 110, true}, {480, 180}};

// The folder reached from this one through a listed folder or "..". It is the same one when the path would be too long.
std::u16string EnterFolder(std::u16string_view folder, std::u16string_view entryName);
