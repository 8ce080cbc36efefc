#include "gui/raster/typeface.h"

#include <algorithm>
#include <map>
#include <utility>

#include "gui/raster/outline.h"
#include "uefi/base/report.h"

#include FT_ADVANCES_H
#include FT_SIZES_H

namespace raster {
namespace {

constexpr int kMaxTextSize = 256;
constexpr int kSubpixels = 64;
constexpr char32_t kAsciiEnd = 0x80;

// Blending happens in the screen's non-linear colours, which makes light text on a dark ground look starved.
// Lifting the partial coverages gives the strokes their weight back.
constexpr uint8_t Embolden(uint8_t coverage) {
    return static_cast<uint8_t>(coverage + MultiplyBytes(coverage, kOpaque - coverage) * 5 / 8);
}

// Looked up, since every pixel of every glyph's first picture goes through it.
constexpr std::array<uint8_t, kOpaque + 1> kEmboldened = [] {
    std::array<uint8_t, kOpaque + 1> table{};
    for (int coverage = 0; coverage <= kOpaque; ++coverage) {
        table[static_cast<size_t>(coverage)] = Embolden(static_cast<uint8_t>(coverage));
    }
    return table;
}();

constexpr bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit < 0xDC00; }
constexpr bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit < 0xE000; }

Typeface& TypefaceOf(const Paint& paint) { return paint.typeface ? *paint.typeface : Typeface::Default(); }

}  // namespace

Glyph::Glyph() = default;
Glyph::~Glyph() = default;

const Mask& Glyph::Picture(int phase) {
    std::optional<Mask>& picture = pictures_[static_cast<size_t>(phase)];
    if (picture) return *picture;
    if (source_) std::exchange(source_, nullptr)->LoadOutline(*this);
    if (!outline_) return picture.emplace();

    constexpr IntRect kLargest = IntRect{}.Grown(2 * kMaxTextSize);
    picture = outline_->Rasterize(kLargest, true, phase * kSubpixels / kPhases);
    const IntRect& bounds = picture->Bounds();
    for (int y = bounds.top; y < bounds.bottom; ++y) {
        uint8_t* row = picture->At(bounds.left, y);
        std::transform(row, row + bounds.Width(), row, [](uint8_t coverage) { return kEmboldened[coverage]; });
    }
    return *picture;
}

struct Typeface::Face {
    // Everything of one text size. Each has a FreeType size of its own, since changing one reruns the font's programs.
    struct Strike {
        FT_Size size = nullptr;
        std::map<char32_t, Glyph> glyphs;
        std::array<Glyph*, kAsciiEnd> ascii = {};
    };

    ~Face() { FT_Done_Face(face); }

    Strike& StrikeOf(int size) {
        if (size != lastSize) {
            lastStrike = &strikes[size];
            lastSize = size;
        }
        return *lastStrike;
    }

    // Makes the size the face's current one, setting it up at its first use.
    bool Activate(int size) {
        Strike& strike = StrikeOf(size);
        const bool fresh = !strike.size;
        if (fresh && FT_New_Size(face, &strike.size) != 0) return false;
        FT_Activate_Size(strike.size);
        if (fresh && FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)) != 0) {
            // Left in place, the size would count as set at the next load. Without it the next load tries again.
            FT_Done_Size(std::exchange(strike.size, nullptr));
            return false;
        }
        return true;
    }

    bool Load(char32_t character, int size) {
        return Activate(size) && FT_Load_Char(face, character, FT_LOAD_NO_BITMAP) == 0;
    }

    // The design's advance, scaled as FreeType scales the linear advance of a loaded glyph, read from the metrics
    // table without loading or hinting the outline.
    std::optional<Fixed> Advance(char32_t character, int size) {
        FT_Fixed advance = 0;
        if (!Activate(size) || FT_Get_Advance(face, FT_Get_Char_Index(face, character),
                                              FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING, &advance) != 0) {
            return std::nullopt;
        }
        return advance;
    }

    FT_Face face = nullptr;
    std::map<int, Strike> strikes;
    int lastSize = 0;
    Strike* lastStrike = nullptr;
};

Typeface::Typeface(std::unique_ptr<Face> face) : face_{std::move(face)} {}
Typeface::~Typeface() = default;

std::unique_ptr<Typeface> Typeface::FromMemory(std::span<const uint8_t> bytes) {
    auto face = std::make_unique<Face>();
    if (FT_New_Memory_Face(FreeTypeLibrary(), bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &face->face) != 0 ||
        !FT_IS_SCALABLE(face->face) || face->face->units_per_EM == 0) {
        return nullptr;
    }
    return std::unique_ptr<Typeface>{new Typeface{std::move(face)}};
}

namespace {

Typeface* gDefault = nullptr;

}  // namespace

Typeface& Typeface::Default() {
    if (!gDefault) gDefault = FromMemory(BuiltInFont()).release();
    if (!gDefault) Fatal("The built-in font is unusable");
    return *gDefault;
}

Typeface* Typeface::DefaultIfOpen() { return gDefault; }

void Typeface::SetFallback(Typeface* fallback) {
    fallback_ = fallback;
    fallsBackOnDefault_ = false;
    PurgeGlyphCache();
}

void Typeface::SetFallbackToDefault() {
    fallback_ = nullptr;
    fallsBackOnDefault_ = true;
    PurgeGlyphCache();
}

Typeface* Typeface::Fallback() const {
    if (fallsBackOnDefault_ && this != gDefault) return &Default();
    return fallback_;
}

FontMetrics Typeface::Metrics(int size) const {
    const FT_FaceRec& face = *face_->face;
    const float scale = static_cast<float>(size) / face.units_per_EM;
    return {.ascent = -face.ascender * scale,
            .descent = -face.descender * scale,
            .leading = static_cast<float>(face.height - face.ascender + face.descender) * scale};
}

Glyph& Typeface::FindGlyph(char32_t character, int size) {
    size = std::clamp(size, 1, kMaxTextSize);
    if (character >= kAsciiEnd) return LoadGlyph(character, size);
    Glyph*& glyph = face_->StrikeOf(size).ascii[character];
    if (!glyph) glyph = &LoadGlyph(character, size);
    return *glyph;
}

Glyph& Typeface::LoadGlyph(char32_t character, int size) {
    const auto [entry, isNew] = face_->StrikeOf(size).glyphs.try_emplace(character);
    Glyph& glyph = entry->second;
    if (!isNew) return glyph;

    Typeface* source = this;
    while (source && FT_Get_Char_Index(source->face_->face, character) == 0) source = source->Fallback();
    if (!source) source = this;
    // Hinting only moves points up and down, so the design's own advance is the one that fits. The TrueType hinter
    // leaves the side bearings where they are (only an auto-hinter moves them, and the build has none), so the deltas
    // stay 0 and measuring needs no outline.
    const std::optional<Fixed> advance = source->face_->Advance(character, size);
    if (!advance) return glyph;
    glyph.advance = *advance;
    glyph.source_ = source;
    glyph.character_ = character;
    glyph.size_ = size;
    return glyph;
}

void Typeface::LoadOutline(Glyph& glyph) {
    if (!face_->Load(glyph.character_, glyph.size_)) return;
    const FT_Outline& outline = face_->face->glyph->outline;
    if (outline.n_points > 0) glyph.outline_ = std::make_unique<Outline>(Outline::OfGlyph(outline));
}

void Typeface::PurgeGlyphCache() {
    for (const auto& [size, strike] : face_->strikes) FT_Done_Size(strike.size);
    face_->strikes.clear();
    face_->lastSize = 0;
}

FontMetrics GetFontMetrics(const Paint& paint) { return TypefaceOf(paint).Metrics(paint.textSize); }

GlyphWalker::GlyphWalker(std::u16string_view text, const Paint& paint)
    : text_{text}, typeface_{TypefaceOf(paint)}, size_{paint.textSize} {}

bool GlyphWalker::Next() {
    if (consumed_ == text_.size()) return false;
    character_ = text_[consumed_++];
    if (IsHighSurrogate(character_) && consumed_ < text_.size() && IsLowSurrogate(text_[consumed_])) {
        character_ = 0x10000 + ((character_ & 0x3FF) << 10 | (text_[consumed_++] & 0x3FFu));
    }

    const int previousRsbDelta = glyph_ ? glyph_->rsbDelta : 0;
    glyph_ = &typeface_.FindGlyph(std::max(character_, U' '), size_);  // Control characters show as spaces.
    const int kerning = (glyph_->lsbDelta - previousRsbDelta + kSubpixels / 2) >> 6;
    start_ = end_ + kerning * kFixedOne;
    end_ = start_ + glyph_->advance;
    return true;
}

Fixed MeasureAdvance(std::u16string_view text, const Paint& paint) {
    GlyphWalker walker{text, paint};
    while (walker.Next()) {
    }
    return walker.End();
}

}  // namespace raster
