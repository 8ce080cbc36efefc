// The controls of the browser that hold no value: labels, texts, links and buttons.
#pragma once

#include "engine/text/browser/controls/page_control.h"

/// A prompt over the whole width, which takes Enter and does nothing with it.
class LabelControl : public PageControl {
public:
    using PageControl::PageControl;

    EFI_STATUS HandleAction(Action& action) override;
    int GetControlHeight(const CellRect& frame) override;

protected:
    void DrawContents() override;
};

/// Two texts side by side; it never takes the focus.
class TextControl : public PageControl {
public:
    using PageControl::PageControl;

    EFI_STATUS HandleAction(Action& action) override;
    bool SetFocus(bool) override { return false; }
    int GetControlHeight(const CellRect& frame) override;

private:
    void DrawContents() override;
    std::u16string SecondText() const;
    /// It reaches one cell further than a value does.
    int SecondTextWidth() const { return ValueWidth() + 1; }
};

class SubmenuControl : public LabelControl {
public:
    using LabelControl::LabelControl;

    EFI_STATUS HandleAction(Action& action) override;

private:
    void DrawContents() override;
    void FollowLink();
};

class ActionButtonControl : public LabelControl {
public:
    using LabelControl::LabelControl;

    EFI_STATUS HandleAction(Action& action) override;

private:
    EFI_STATUS HandleTick();
};

/// Gives the controls of its page the values of one default store.
class ResetButtonControl : public LabelControl {
public:
    using LabelControl::LabelControl;

    EFI_STATUS HandleAction(Action& action) override;
};
