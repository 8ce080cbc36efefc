// Text items that are rows of a list: those of a list box, and those that a page puts into a list container.
#pragma once

#include <functional>

#include "gui/widgets/text_item.h"

class CListItem : public CTextItem {
public:
    CListItem(CView* parent, int width);

    void SetClickTarget(std::function<void(size_t index)> target, size_t index);
    // Gives the row its focused look. The keyboard focus stays with the list.
    void SetHighlighted(bool on);

    void Activate() override;
    void ApplyAttributes(const AttributeList& attributes) override;
    CView* GetContentView() override { return nullptr; }

    void OnClick(const PointerEvent&) override { Activate(); }
    void OnFocusGained() override { SetHighlighted(true); }

private:
    std::function<void(size_t)> clickTarget_;
    size_t index_ = 0;
};

// Takes the focus itself, and commits to its sink.
class CActionListItem final : public CListItem {
public:
    explicit CActionListItem(CView* parent);

    bool OnKey(KeyActionCode action) override;
    void OnFocusGained() override { CControl::OnFocusGained(); }
};
