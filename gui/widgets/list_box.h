// A scrolling list of options, on its own or as the drop-down of a combo box.
#pragma once

#include <vector>

#include "gui/widgets/widget.h"

class CListComponent;
class CListItem;

// It commits the index of the chosen row. A list of many plain entries, such as one of thousands of boot options, makes
// only the rows near its window; two bare views keep the places of those above and below them.
class CListBox final : public CWidget {
public:
    explicit CListBox(CView* parent);

    size_t GetRowCount() const { return count_; }
    // A row that is made: any of a short list, one near the window of a long one.
    bool IsRowMade(size_t index) const { return index >= first_ && index - first_ < rows_.size(); }
    CListItem& GetRow(size_t index) const { return *rows_[index - first_]; }
    size_t GetCurrentIndex() const { return current_; }
    // Puts the highlight back on the committed option, and scrolls there at once.
    void ReturnToSelection();
    void ShowHighlight(bool on);

    void ApplyAttributes(const AttributeList& attributes) override;
    void SetData(WidgetData data) override;
    void SetValue(const WidgetValue& value) override;
    CView* GetContentView() override { return rowsView_; }

    bool OnKey(KeyActionCode action) override;
    void OnReleaseOutside(const PointerEvent& event) override;
    void OnFocusGained() override;
    void OnFocusLost() override;
    void OnWidthChanged() override;
    void OnHeightChanged() override;

private:
    void ApplyListAttribute(const Attribute& attribute);
    bool FitsWindow(const OptionTexts& options, size_t count) const;
    CListItem* MakeRow(size_t index);
    void ResizeRows(size_t count);
    void MakeEveryRow(size_t count);
    void StartWindow(size_t count);
    void MakeRowsInReach();
    void FillRow(CListItem& row, std::u16string_view option);
    void FillMadeRows();
    raster::IntRect RowRect(size_t index) const;
    void FitHeightToRows();
    void SetCurrent(size_t index);
    void Highlight(size_t index);
    void ScrollToCurrent();
    bool SticksOutAt(size_t index, ScrollEdge edge) const;
    void PageUp();
    void PageDown();
    void MoveByKey(KeyActionCode action);
    void CommitListRow(size_t index);
    void Cancel();

    CListComponent* const list_;
    CView* const rowsView_;
    std::vector<CListItem*> rows_;  // Those made, from the row at first_ on.
    size_t first_ = 0;
    size_t count_ = 0;
    // While the list is windowed: every row is as high as the first one made, and the views above and below the made
    // ones are as high as the rows that they stand for.
    bool windowed_ = false;
    int rowHeight_ = 0;
    CView* above_ = nullptr;
    CView* below_ = nullptr;
    bool watchingScroll_ = false;
    std::vector<ListColumn> columns_;  // Scaled to the screen, and measured from the row's start.
    LookStyles rowOverrides_;          // Only the text and background colours count; 0 takes the list's own.
    size_t selected_ = 0;
    size_t current_ = 0;
    std::optional<int> fixedHeight_;  // Without one the list is as high as its first rows.
    bool highlightShown_ = false;
    bool borderShowsFocus_ = false;  // An empty list has no other way to.
    bool cancelOnOutsideRelease_ = false;
};
