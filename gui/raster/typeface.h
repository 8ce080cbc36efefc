// TrueType typefaces, their glyph cache and the measuring of text.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "gui/raster/mask.h"
#include "gui/raster/paint.h"

namespace raster {

// 16.16 fixed point.
using Fixed = int64_t;
inline constexpr Fixed kFixedOne = 0x10000;

// Distances from the baseline in pixels; the ascent is negative.
struct FontMetrics {
    float ascent = 0;
    float descent = 0;
    float leading = 0;
};

// One character of one typeface at one size.
class Glyph {
public:
    // Glyphs are placed to a quarter of a pixel, which keeps the spacing of small text even.
    static constexpr int kPhases = 4;

    Fixed advance = 0;
    int lsbDelta = 0;  // How far hinting moved the side bearings, in 26.6 fixed point.
    int rsbDelta = 0;

    // The picture relative to the pen, for a pen phase / kPhases of a pixel to the right of a pixel's edge.
    const Mask& Picture(int phase);

    Glyph();
    ~Glyph();

private:
    friend class Typeface;

    // Most text is measured and never drawn, so the outline is loaded for the first picture: until then this is the
    // face of the chain that has the character.
    class Typeface* source_ = nullptr;
    char32_t character_ = 0;
    int size_ = 0;
    std::unique_ptr<class Outline> outline_;
    std::array<std::optional<Mask>, kPhases> pictures_;
};

class Typeface {
public:
    // The bytes are not copied. Null when they hold no usable font.
    static std::unique_ptr<Typeface> FromMemory(std::span<const uint8_t> bytes);
    // The face of the font built into the image, opened at the first call.
    static Typeface& Default();
    // Null until Default has been called.
    static Typeface* DefaultIfOpen();
    ~Typeface();

    // A character that this face lacks is taken from the next one of the chain. Null ends the chain.
    void SetFallback(Typeface* fallback);
    // Ends the chain with the built-in face, which is opened only when a character comes to need it.
    void SetFallbackToDefault();

    FontMetrics Metrics(int size) const;
    // Valid until the cache is purged or a face of the chain is released.
    Glyph& FindGlyph(char32_t character, int size);
    void PurgeGlyphCache();

private:
    friend class Glyph;
    struct Face;

    explicit Typeface(std::unique_ptr<Face> face);
    Glyph& LoadGlyph(char32_t character, int size);
    void LoadOutline(Glyph& glyph);

    Typeface* Fallback() const;

    std::unique_ptr<Face> face_;
    Typeface* fallback_ = nullptr;
    bool fallsBackOnDefault_ = false;
};

// The font built into the image. The build generates the definition.
std::span<const uint8_t> BuiltInFont();

FontMetrics GetFontMetrics(const Paint& paint);

// Steps through UTF-16 text a code point at a time, adding up the advances.
class GlyphWalker {
public:
    GlyphWalker(std::u16string_view text, const Paint& paint);

    // Moves on to the next code point. False at the end of the text.
    bool Next();

    char32_t Character() const { return character_; }
    Glyph& CurrentGlyph() const { return *glyph_; }
    // The pen before and after the current glyph.
    Fixed Start() const { return start_; }
    Fixed End() const { return end_; }
    // The code units consumed, the current code point's included.
    size_t Consumed() const { return consumed_; }

private:
    std::u16string_view text_;
    Typeface& typeface_;
    int size_;
    size_t consumed_ = 0;
    char32_t character_ = 0;
    Glyph* glyph_ = nullptr;
    Fixed start_ = 0;
    Fixed end_ = 0;
};

Fixed MeasureAdvance(std::u16string_view text, const Paint& paint);

}  // namespace raster
