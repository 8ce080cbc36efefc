// Style tables: the look of a page as data, written for 1024 x 768 and scaled to the screen.
//
//     constexpr StyleRow kHeading[] = {{Attr::TextSize, 18}, {Attr::Foreground, theme::kText}};
//     constexpr StyleGroup kConfirmStyles[] = {
//         {Style::Title, {kHeading, At(225, 239), {Attr::Width, 600}, {Attr::AutoHeight, true}}},
//         {Style::Ok, {theme::kButton, Box(520, 534, 130, 35), {Attr::Icon, Picture::Tick}}},
//     };
#pragma once

#include <array>
#include <initializer_list>
#include <optional>
#include <span>
#include <vector>

#include "gui/framework/attributes.h"

inline constexpr int kDesignWidth = 1024;
inline constexpr int kDesignHeight = 768;

// The layout scale. The display sets it from the graphics mode.
extern float gXScale;
extern float gYScale;

// From design pixels to screen pixels, truncating.
int ScaleX(int pixels);
int ScaleY(int pixels);

// The key by which a page node finds its style. Every page's own enumeration converts to it.
struct StyleClass {
    constexpr StyleClass() = default;
    constexpr StyleClass(Scalar auto key) : value{static_cast<uint32_t>(key)} {}
    friend constexpr bool operator==(const StyleClass&, const StyleClass&) = default;

    uint32_t value = 0;
};

// One attribute, a position or size (see At, Size and Box), or all the rows of a shared array.
class StyleRow {
public:
    struct Geometry {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
        bool hasPosition = false;
        bool hasSize = false;
    };

    template <typename Value>
    constexpr StyleRow(Attr id, const Value& value) : kind_{Kind::Attribute}, attribute_{id, value} {}
    constexpr explicit StyleRow(const Geometry& geometry) : kind_{Kind::Geometry}, geometry_{geometry} {}
    template <size_t kCount>
    constexpr StyleRow(const StyleRow (&shared)[kCount]) : kind_{Kind::Shared}, shared_{shared, kCount} {}

    // Appends the row's attributes, scaled to the screen.
    void AppendTo(AttributeList& list) const;

private:
    enum class Kind : uint8_t { Attribute, Geometry, Shared };
    struct Shared {
        const StyleRow* rows;
        size_t count;
    };

    Kind kind_;
    union {
        Attribute attribute_;
        Geometry geometry_;
        Shared shared_;
    };
};

constexpr StyleRow At(int x, int y) { return StyleRow{StyleRow::Geometry{.x = x, .y = y, .hasPosition = true}}; }
constexpr StyleRow Size(int width, int height) {
    return StyleRow{StyleRow::Geometry{.width = width, .height = height, .hasSize = true}};
}
constexpr StyleRow Box(int x, int y, int width, int height) {
    return StyleRow{StyleRow::Geometry{x, y, width, height, true, true}};
}

// Define arrays of these at namespace scope, where their rows live for good.
struct StyleGroup {
    StyleClass styleClass;
    std::initializer_list<StyleRow> rows;
};

// An array of groups, with the changes that its page has made at run time.
class StyleTable {
public:
    constexpr StyleTable() = default;
    constexpr StyleTable(std::span<const StyleGroup> groups) : groups_{groups} {}
    template <size_t kCount>
    constexpr StyleTable(const StyleGroup (&groups)[kCount]) : groups_{groups} {}

    // Overrides an attribute of a class, or adds it. Lengths are in design pixels.
    void Set(StyleClass styleClass, const Attribute& attribute);

    // Adds rows to a class, as one whose place is computed needs.
    void Add(StyleClass styleClass, std::initializer_list<StyleRow> rows);

    // Nothing when the table has no group for the class; the node then keeps the list it has.
    std::optional<AttributeList> BuildAttributeList(StyleClass styleClass) const;

private:
    struct Patch {
        StyleClass styleClass;
        Attribute attribute;
    };

    std::span<const StyleGroup> groups_;
    std::vector<std::pair<StyleClass, StyleRow>> added_;
    std::vector<Patch> patches_;
};

// The attributes of some rows, scaled to the screen.
AttributeList BuildAttributeList(std::initializer_list<StyleRow> rows);
