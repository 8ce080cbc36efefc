// Layout managers, which place the children of the view that holds them.
#pragma once

#include <vector>

#include "gui/framework/view.h"

// Attach one with view->CreateLayout<T>(). Setting a parameter only stores it; the owner arranges afterwards.
class CLayout : public RefCounted {
public:
    // Arranges at once, after the children have settled their own layouts. Moving a child makes the view ask for
    // another arrangement; such requests wait until this one is through.
    void Arrange(CView& view);

    // By default a new child joins the item list and the view asks for an arrangement. A removed one has already left
    // the list.
    virtual void OnChildAdded(CView& view, CView& child);
    virtual void OnChildRemoved(CView& view, CView& child);

    // The item list remembers the order in which children came, whatever has been brought to the front since.
    void AddItem(CView& child) { items_.push_back(&child); }
    // Puts the listed children back in that order, and arranges.
    virtual void ApplyOrder(CView& view);

    // Each layout takes the parameters that it has a use for.
    void SetStartX(int pixels) { startX_ = pixels; }
    void SetStartY(int pixels) { startY_ = pixels; }
    void SetGapX(int pixels) { gapX_ = pixels; }
    void SetGapY(int pixels) { gapY_ = pixels; }
    void SetVertical(bool vertical) { vertical_ = vertical; }
    void SetStart(int pixels) { start_ = pixels; }
    void SetSpacing(int pixels) { spacing_ = pixels; }
    int GetStart() const { return start_; }
    int GetSpacing() const { return spacing_; }

protected:
    // The placing rule.
    virtual void PlaceChildren(CView& view) = 0;

    // These leave a child alone that is already there, which spares it a repaint and its listeners a call.
    static void PlaceX(CView& child, int x);
    static void PlaceY(CView& child, int y);
    static void Place(CView& child, int x, int y);

    std::vector<CView*> items_;
    int startX_ = 0;
    int startY_ = 0;
    int gapX_ = 0;
    int gapY_ = 0;
    bool vertical_ = false;
    int start_ = 0;
    int spacing_ = 0;

private:
    friend class CView;

    bool arranging_ = false;
    bool arrangeAgain_ = false;
    bool childMoved_ = false;
};

// Stacks the visible children from startY down, gapY apart and indented from startX.
class CTreeLayout final : public CLayout {
public:
    static constexpr int kIndent = 20;
    static constexpr int kNotArranged = -1;

    int GetContentHeight() const { return contentHeight_; }
    int GetChildCount() const { return static_cast<int>(items_.size()); }

private:
    void PlaceChildren(CView& view) override;

    int contentHeight_ = kNotArranged;
};

// Lines the visible children up along one axis, from start and spacing apart.
class CLinearLayout : public CLayout {
protected:
    void PlaceChildren(CView& view) override;
};
