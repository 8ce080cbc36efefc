// A rectangle of a browser page with its controls: the scrolling control list, the tab row or a block of text.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/text/browser/layout.h"

class MemoControl;

class FrameObject : public UiObject {
public:
    FrameObject(const FrameLayoutRow& layout, const PageRecord& page);

    EFI_STATUS Draw() override;
    EFI_STATUS HandleAction(Action& action) override;

    FrameKind Kind() const { return layout_.kind; }
    const std::vector<std::unique_ptr<ControlObject>>& Controls() const { return controls_; }
    /// Of a frame that is a block of text.
    void SetText(std::u16string text);

    std::optional<int> FocusedIndex() const { return focus_; }
    ControlObject* FocusedControl() const { return focus_ ? controls_[*focus_].get() : nullptr; }
    bool HasOpenPopup() const { return focus_ && FocusedControl()->IsActive(); }
    /// False when the control refuses; the list scrolls to a control that accepts.
    bool FocusControl(int index);
    /// Back to the top of the list and its first control.
    void Rewind();

private:
    enum class Direction { Up = -1, Down = 1 };

    void Fill(const PageRecord& page);
    void AddControl(std::unique_ptr<ControlObject> control);
    void AddTextItem();

    int Count() const { return static_cast<int>(controls_.size()); }
    int HeightOf(int begin, int end) const;
    std::optional<int> NextVisible(int index, Direction direction) const;
    void MeasureControls();
    /// Computes the far end of the window from its near end.
    void FitControls(Direction direction);

    void DropFocus();
    /// Gives the focus to the first control of the window that accepts it, searching from an index.
    bool FocusInWindow(int from, Direction direction);
    void FocusEndOfWindow(Direction end);
    EFI_STATUS MoveFocus(Direction direction);
    bool TurnPage(Direction direction);
    EFI_STATUS Navigate(Action& action);

    void DrawControlList();
    void DrawScrollBar();

    FrameLayoutRow layout_;
    uint16_t pageNumber_;
    std::vector<std::unique_ptr<ControlObject>> controls_;
    std::vector<int> heights_;  // 0 for a hidden control.
    MemoControl* text_ = nullptr;
    std::optional<int> focus_;
    int firstVisible_ = 0;
    int lastVisible_ = 0;
    bool hasScrollBar_ = false;
};
