// A block of wrapped text: the body of a message box, and the subtitles and fixed texts of the page browser.
#pragma once

#include <string>

#include "engine/text/controls/control_object.h"
#include "engine/text/drawing.h"

class MemoControl : public ControlObject {
public:
    /// With a SUBTITLE statement it shows that one's text, else what SetText gives it.
    explicit MemoControl(ControlRecord record = {});

    EFI_STATUS Draw() override;
    EFI_STATUS HandleAction(Action& action) override;
    int GetControlHeight(const CellRect& frame) override;

    /// Another text than before shows from its first line.
    void SetText(std::u16string text);
    /// False for a value that is no alignment.
    bool SetAlignment(TextAlignment alignment);
    /// From now on the help keys scroll a text that has more lines than the control.
    void AllowScrolling() { scrolls_ = true; }

private:
    std::u16string Text() const;

    std::u16string text_;
    TextAlignment alignment_ = TextAlignment::Left;
    bool scrolls_ = false;
    int firstLine_ = 0;
};
