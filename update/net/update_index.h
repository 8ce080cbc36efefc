// The update server's index: for each release a <version>, a <release-date> and a <path> line.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "uefi/base/bytes.h"

struct IDX_DATA {
    std::u16string Name;
    uint64_t Version = 0;
    uint16_t Year = 0;  ///< Counted from 2000.
    uint8_t Month = 0;
    uint8_t Day = 0;
    std::u16string ROMPath;  ///< The folder, without the separator before the name.
};

/// The releases in the order of the text, as far as the first that is not complete.
std::vector<IDX_DATA> AnalyzeIdx(ByteView text);

/// The first with the highest version. There must be one.
const IDX_DATA& NewestRelease(std::span<const IDX_DATA> releases);
