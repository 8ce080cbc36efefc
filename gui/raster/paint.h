// How a shape, a text or a bitmap is drawn.
#pragma once

#include <optional>

#include "gui/raster/color.h"
#include "gui/raster/geometry.h"

namespace raster {

class Typeface;

enum class PaintStyle : uint8_t { Fill, Stroke };
enum class TextAlign : uint8_t { Left, Center, Right };

enum class BlurStyle : uint8_t {
    Normal,  // Soft inside and outside the shape.
    Solid,   // The shape itself, and soft outside.
    Outer,   // Only outside the shape.
    Inner,   // Only inside the shape.
};

// Softens the edge of what is drawn. A radius that is not positive does nothing.
struct Blur {
    int radius = 0;
    BlurStyle style = BlurStyle::Normal;
};

// Runs from inner at the centre to outer at the radius and beyond. A radius that is not positive does nothing.
struct RadialGradient {
    Point center;
    float radius = 0;
    Color inner = kBlack;
    Color outer = kTransparent;
};

// With a bitmap only the alpha of the colour and the colour matrix count.
struct Paint {
    Color color = kBlack;
    bool antiAlias = false;
    PaintStyle style = PaintStyle::Fill;
    float strokeWidth = 0;  // 0 is a hairline: one pixel under any transform.
    int textSize = 12;
    Typeface* typeface = nullptr;  // Null is the default typeface.
    TextAlign textAlign = TextAlign::Left;
    Blur blur = {};
    std::optional<RadialGradient> gradient = {};  // Takes the place of the colour, except for its alpha.
    const ColorMatrix* colorMatrix = nullptr;
};

}  // namespace raster
