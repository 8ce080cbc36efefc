// Layouts whose children can be picked up with the pointer.
#pragma once

#include "gui/framework/layout.h"
#include "gui/widgets/widget.h"

// Makes every child draggable, and hears of its moves once in a pass. The children must be widgets.
class CDragLayout : public CLayout {
public:
    explicit CDragLayout(CComponent& owner) : owner_{owner} {}

    void OnChildAdded(CView& view, CView& child) override;
    void OnChildRemoved(CView& view, CView& child) override;
    std::span<CView* const> GetItems() const { return items_; }

protected:
    static bool IsDragged(const CView& child);
    static void SetDragAxis(CView& child, DragAxis axis);
    // Applies the layout's rules to a child that the pointer has moved. It is not called for its own corrections.
    virtual void OnChildDragged(CView& view, CView& child) = 0;

    CComponent& owner_;

private:
    void OnChildMoved(CView& child);

    std::optional<raster::IntRect> corrected_;
};

// Gives each visible child a slot. A child dragged past the middle of another trades slots with it.
class CSlotLayout : public CDragLayout {
public:
    using CDragLayout::CDragLayout;

    // Puts the dragged child into the slot it won, and has the stacking order and the focus chain follow the slots.
    void Drop(CView& view);

protected:
    struct Slot {
        CView* item;
        raster::IntRect rect;
    };

    // The slots of the visible items, in the order of the item list.
    virtual std::vector<Slot> MakeSlots(const CView& view) const = 0;
    // Where the dragged child may go, given the slot that it holds.
    virtual raster::IntRect DragBounds(const CView& view, const raster::IntRect& home) const = 0;

    void PlaceChildren(CView& view) override;

private:
    void OnChildDragged(CView& view, CView& child) override;
    bool TradeSlot(const CView& view, CView& dragged, Direction direction);
};
