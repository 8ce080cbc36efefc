// An ordered-list question of the browser: an entry on each line, reordered in a pop-up by keys or by dragging.
#pragma once

#include "engine/text/browser/controls/selection.h"

class OrderedListControl : public PopupSelectControl {
public:
    using PopupSelectControl::PopupSelectControl;

    int GetControlHeight(const CellRect& frame) override;

private:
    void LoadOptions() override;
    EFI_STATUS HandleInput(Action& action) override;
    void DrawContents() override;

    size_t MaximumContainers() const { return record_.ifr.U8(IfrField::kMaxContainers); }
    int WidestEntry() const;
    void SortOrderedEntries();
    void ReportOrderedList() const;
    void MoveOrderedEntry(bool up);
    /// Plus or Minus while an entry is being dragged up or down.
    KeyActionCode FollowDrag(const Action& action);

    bool dragging_ = false;
};
