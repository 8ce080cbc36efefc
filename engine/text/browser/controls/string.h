// A text question of the browser, edited in a pop-up.
#pragma once

#include "engine/text/browser/controls/page_control.h"

class StringControl : public PageControl {
public:
    using PageControl::PageControl;

    /// EFI_ABORTED when the new text is too short or the driver refuses it.
    EFI_STATUS HandleAction(Action& action) override;
    int GetControlHeight(const CellRect& frame) override;

private:
    void DrawContents() override;
    std::u16string PromptStringText() const;
};
