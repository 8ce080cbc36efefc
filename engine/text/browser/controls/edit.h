// A value of the browser that is edited in place, on one line.
#pragma once

#include "engine/text/browser/controls/page_control.h"

/// It is active from the first change until the text is reported or put back.
class EditControl : public PageControl {
public:
    explicit EditControl(const ControlRecord& record);

    EFI_STATUS HandleAction(Action& action) override;
    bool SetFocus(bool focused) override;

protected:
    void DrawContents() override;
    EFI_STATUS HandleKey(const KeyRecord& key);
    /// Puts back the text from before the edit.
    EFI_STATUS CancelEdit();

    std::u16string text_;

private:
    void BeginEdit();
    EFI_STATUS Redraw();

    std::u16string backup_;
    size_t maximumLength_;
};
