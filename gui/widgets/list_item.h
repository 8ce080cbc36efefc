// Text items that are rows of a list: those of a list box, and those that a page puts into a list container.
#pragma once

#include <functional>
#include <span>
#include <vector>

#include "gui/widgets/text_item.h"

// The fields of a row that is drawn in columns: runs of two or more spaces part them. There are at most `count`, and a
// run within the first one stays in it, so that only the last runs part a name that holds two spaces.
std::vector<std::u16string_view> SplitColumns(std::u16string_view text, size_t count);

class CListItem : public CTextItem {
public:
    CListItem(CView* parent, int width);

    // Shows the text in the row's label, or its fields at fixed places: the first in the label, each further one in a
    // label of its own, each as wide as its column. Positions are in pixels from the row's left edge.
    void SetColumnText(std::u16string_view text, std::span<const ListColumn> columns);
    std::span<CTextLabel* const> GetColumnLabels() const { return columnLabels_; }

    void SetClickTarget(std::function<void(size_t index)> target, size_t index);
    // Gives the row its focused look. The keyboard focus stays with the list.
    void SetHighlighted(bool on);

    void Activate() override;
    void ApplyAttributes(const AttributeList& attributes) override;
    CView* GetContentView() override { return nullptr; }
    void RefreshStateColours() override;

    void OnClick(const PointerEvent&) override { Activate(); }
    void OnFocusGained() override { SetHighlighted(true); }

private:
    void PlaceLabel(CTextLabel& label, const ListColumn& column, std::u16string_view text);

    std::function<void(size_t)> clickTarget_;
    size_t index_ = 0;
    std::vector<CTextLabel*> columnLabels_;  // Those of the fields after the first.
};

// Takes the focus itself, and commits to its sink.
class CActionListItem final : public CListItem {
public:
    explicit CActionListItem(CView* parent);

    bool OnKey(KeyActionCode action) override;
    void OnFocusGained() override { CControl::OnFocusGained(); }
};
