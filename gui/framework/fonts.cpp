#include "gui/framework/fonts.h"

#include <algorithm>

#include "gui/raster/typeface.h"
#include "uefi/base/firmware_file.h"

namespace {

struct GuiFont {
    EFI_GUID key;
    Bytes data;
    std::unique_ptr<raster::Typeface> typeface;  // It reads the data, so it must go first.
};

std::vector<GuiFont>& GuiFontTable() {
    static auto& table = *new std::vector<GuiFont>;
    return table;
}

raster::Typeface* FindLoaded(const EFI_GUID& key) {
    const auto font = std::ranges::find(GuiFontTable(), key, &GuiFont::key);
    return font == GuiFontTable().end() ? nullptr : font->typeface.get();
}

}  // namespace

void LoadGuiFonts() {
    ReleaseGuiFonts();
    for (const EFI_GUID& key : {kRegularFont, kStrongFont, kEastAsianFont}) {
        auto data = ReadFvFile(key);
        auto typeface = data ? raster::Typeface::FromMemory(*data) : nullptr;
        if (typeface) GuiFontTable().push_back({key, std::move(*data), std::move(typeface)});
    }

    raster::Typeface* const eastAsian = FindLoaded(kEastAsianFont);
    for (const GuiFont& font : GuiFontTable()) {
        const bool endsChain = !eastAsian || font.typeface.get() == eastAsian;
        endsChain ? font.typeface->SetFallbackToDefault() : font.typeface->SetFallback(eastAsian);
    }
}

void ReleaseGuiFonts() {
    GuiFontTable().clear();
    if (raster::Typeface* builtIn = raster::Typeface::DefaultIfOpen()) builtIn->PurgeGlyphCache();
}

raster::Typeface& FindTypeface(const std::optional<EFI_GUID>& key) {
    if (raster::Typeface* named = key ? FindLoaded(*key) : nullptr) return *named;
    return GuiFontTable().empty() ? raster::Typeface::Default() : *GuiFontTable().front().typeface;
}
