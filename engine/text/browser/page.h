// One page of the text-mode browser, made of six frames.
#pragma once

#include <memory>

#include "engine/text/browser/frame.h"

class PageObject : public UiObject, public std::enable_shared_from_this<PageObject> {
public:
    /// The page with the number 0 gets the exit list in place of its controls.
    explicit PageObject(const PageRecord& record);

    EFI_STATUS Draw() override;
    EFI_STATUS HandleAction(Action& action) override;

    const PageRecord& Record() const { return record_; }
    /// Whether it was made from what the record holds now.
    bool Shows(const PageRecord& record) const;
    bool IsModal() const { return record_.flags & PageFlag::kModal; }
    bool HasOpenPopup() const;
    FrameObject& ControlList() const { return Frame(FrameKind::ControlList); }

    /// What the legend's escape line does: back to the parent, or from a top-level page out of setup.
    void GoToParentPage();

private:
    FrameObject& Frame(FrameKind kind) const;
    std::u16string Heading() const;
    void ShowFocusedHelp();
    EFI_STATUS Dispatch(Action& action);
    EFI_STATUS Escape();
    void LeaveSubPage();

    PageRecord record_;
    std::vector<ControlRecord> controls_;  // As they were; the engine renews its records in place.
    std::vector<std::unique_ptr<FrameObject>> frames_;
};
