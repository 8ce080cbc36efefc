#include "gui/widgets/packing_layout.h"

#include <algorithm>
#include <climits>

namespace {

constexpr int kFromRightMargin = 10;
constexpr int kFromRightGap = 15;

raster::IntRect RectAt(int x, int y, const CView& view) {
    return raster::IntRect::At(x, y, view.GetWidth(), view.GetHeight());
}

}  // namespace

void CPackingLayout::PlaceChildren(CView& view) {
    std::vector<CView*> children;
    for (CView& child : view.Children()) children.push_back(&child);
    if (mode_ == PackingMode::FromRight) std::ranges::reverse(children);

    std::vector<raster::IntRect> placed;
    for (const CView* child : children) {
        if (child->GetSuppressParentLayout()) placed.push_back(RectAt(child->GetX(), child->GetY(), *child));
    }
    for (CView* child : children) {
        if (child->GetSuppressParentLayout()) continue;
        placed.push_back(FindPlace(view, *child, placed));
        Place(*child, placed.back().left, placed.back().top);
    }
    contentHeight_ = MeasureContent(view);
}

raster::IntRect CPackingLayout::FindPlace(const CView& view, const CView& child, Obstacles obstacles) const {
    const bool fromRight = mode_ == PackingMode::FromRight;
    const int width = child.GetWidth();
    raster::IntRect place =
        fromRight ? RectAt(view.GetWidth() - width - kFromRightMargin, view.GetHeight() - child.GetHeight(), child)
                  : RectAt(startX_, startY_, child);
    for (;;) {
        const auto obstacle = std::ranges::find_if(obstacles, [&](const auto& rect) { return rect.Intersects(place); });
        if (obstacle == obstacles.end()) return place;
        // A negative gap would leave the child on its obstacle for ever.
        const int x = fromRight ? obstacle->left - width - kFromRightGap : obstacle->right + std::max(gapX_, 0);
        const bool fitsBeside = fromRight ? x >= 0 : x + width <= view.GetWidth();
        place =
            fitsBeside ? RectAt(x, place.top, child) : RectAt(startX_, obstacle->bottom + std::max(gapY_, 0), child);
    }
}

int CPackingLayout::MeasureContent(const CView& view) const {
    int top = INT_MAX;
    int bottom = INT_MIN;
    for (const CView& child : view.Children()) {
        if (!child.IsVisible()) break;
        top = std::min(top, child.GetY());
        bottom = std::max(bottom, child.GetY() + child.GetHeight());
    }
    return bottom > top ? bottom - top + 2 * startY_ : 0;
}
