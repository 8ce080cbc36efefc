// A one-of or checkbox question of the browser: stepped with plus and minus, or chosen from a pop-up.
#pragma once

#include <memory>

#include "engine/forms/options.h"
#include "engine/text/browser/controls/page_control.h"
#include "engine/text/controls/popup_menu.h"

class PopupSelectControl : public PageControl {
public:
    using PageControl::PageControl;

    /// While the pop-up is open, only that.
    EFI_STATUS Draw() override;
    EFI_STATUS HandleAction(Action& action) override;
    int GetControlHeight(const CellRect& frame) override;
    void AbandonEdit() override { ClosePopup(); }

protected:
    /// Reads the options, which conditions may have changed, and finds the value among them.
    virtual void LoadOptions();
    virtual EFI_STATUS HandleInput(Action& action);
    void DrawContents() override;

    int OptionCount() const { return static_cast<int>(list_.options.size()); }
    std::u16string BracketedText(int option) const;
    void OpenPopup(int leastWidth = 0);
    void ClosePopup();

    ControlOptions list_;
    int current_ = 0;
    std::unique_ptr<PopupMenuControl> popup_;

private:
    bool SelectValue(std::optional<uint64_t> value);
    void SelectCurrentOption();
    Bytes AsField(uint64_t value) const;
    void ReportSelection(int option);
    void MovePriorityEntry(bool up) const;
};
