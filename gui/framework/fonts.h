// The font files of a graphical session, named by the GUIDs of their firmware files.
#pragma once

#include <optional>

#include "uefi/types.h"

namespace raster {
class Typeface;
}

inline constexpr EFI_GUID kRegularFont = "10131007-9EDD-469F-A07A-6D875C1FF85F"_guid;
inline constexpr EFI_GUID kStrongFont = "5C617E2E-B148-41C2-A6BA-886BC6A09420"_guid;  // Semibold, for headings.
// Chinese, Japanese, Korean and symbols. The others fall back on it, so no style has to name it.
inline constexpr EFI_GUID kEastAsianFont = "F1D5B606-ABF8-4DD1-93F3-165EFB07C8A1"_guid;

// Reads the three files. One that is missing or corrupt is left out.
void LoadGuiFonts();
// Frees the fonts and every cached glyph.
void ReleaseGuiFonts();

// The font with that key, else the first one loaded, else the built-in one. Valid until the fonts are released.
raster::Typeface& FindTypeface(const std::optional<EFI_GUID>& key);
