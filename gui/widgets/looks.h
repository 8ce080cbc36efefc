// The five looks of a widget, and the colours and pictures that attributes give each of them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "gui/framework/attributes.h"
#include "gui/framework/view.h"
#include "uefi/vendor/image_resource.h"

enum class Look : uint8_t { Normal, Focused, Greyed, Hover, HoverFocused };
inline constexpr size_t kLookCount = 5;

// The attributes that can name one picture.
struct ImageAttributes {
    Attr byFile = {};
    Attr file = {};
    Attr index = {};
};

// A picture that is a firmware file of its own, or else one numbered in a picture file.
struct ImageRef {
    std::optional<EFI_GUID> byFile = {};
    EFI_GUID file = kGuiImageFile;
    uint16_t index = 0;

    bool IsSet() const { return byFile || index != 0; }
    // False when the attribute is none of these.
    bool Take(const Attribute& attribute, const ImageAttributes& ids);
    // These two do nothing when no picture is set. Loading leaves the view's showImage switch alone.
    void LoadInto(CView& view) const;
    void ShowOn(CView& view) const;
};

// A colour of 0 usually means "as it was in the look before".
struct LookStyle {
    raster::Color foreground = 0;
    raster::Color background = 0;
    raster::Color border = 0;
    raster::Color fill = 0;
    ImageRef image = {};
    ImageRef icon = {};
};

class LookStyles {
public:
    LookStyles();

    LookStyle& operator[](Look look) { return styles_[static_cast<size_t>(look)]; }
    const LookStyle& operator[](Look look) const { return styles_[static_cast<size_t>(look)]; }
    bool HasIcon() const;

    // Ignores an attribute of no look. Gives the picture that the attribute belongs to, if any; icons do not count.
    const ImageRef* Take(const Attribute& attribute);

private:
    std::array<LookStyle, kLookCount> styles_;
};

// These spare the view a repaint when nothing would change. The first also leaves it alone for the colour 0.
void UpdateForeground(CView& view, raster::Color color);
void UpdateBackground(CView& view, raster::Color color);
void HideImage(CView& view);
