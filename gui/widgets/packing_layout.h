// The layout that puts each child at the first place where it overlaps none of those before it.
#pragma once

#include <span>

#include "gui/framework/layout.h"

// Values of Attr::PackingMode. Apart from the layout's direction, they tell a setup row which keys stay inside it.
enum class PackingMode : uint8_t {
    Rows = 0,       // From the top left.
    TabRing = 1,    // The same; Left, Right and Tab go round the row's items.
    Ring = 2,       // The same, without Tab.
    FromRight = 3,  // From the bottom right, last child first; keys as in Ring.
};

// A child that suppresses its parent's layout stays where it is, as an obstacle.
class CPackingLayout final : public CLayout {
public:
    void SetMode(PackingMode mode) { mode_ = mode; }
    // Of the children before the first hidden one, with the top margin above and below.
    int GetContentHeight() const { return contentHeight_; }

private:
    using Obstacles = std::span<const raster::IntRect>;

    void PlaceChildren(CView& view) override;
    raster::IntRect FindPlace(const CView& view, const CView& child, Obstacles obstacles) const;
    int MeasureContent(const CView& view) const;

    PackingMode mode_ = PackingMode::Rows;
    int contentHeight_ = 0;
};
