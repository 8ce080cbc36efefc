// What the controls of the browser's list have in common: a prompt, a value beside it, and the way into the engine.
#pragma once

#include <string>

#include "engine/forms/options.h"
#include "engine/text/browser/layout.h"
#include "engine/text/key_actions.h"

/// The methods of a class that the graphical front end may replace at run time.
template <class Control>
struct ControlMethods {
    EFI_STATUS (*draw)(Control&);
    EFI_STATUS (*handleAction)(Control&, Action&);
};

class PageControl : public ControlObject {
public:
    explicit PageControl(const ControlRecord& record);

    /// Draws nothing while its condition hides it.
    EFI_STATUS Draw() override;
    bool SetFocus(bool focused) override;
    int GetControlHeight(const CellRect& frame) override;

    /// Enter, or a double click on the control.
    bool IsSelectedBy(const Action& action) const;
    /// Reads the value again each time its refresh interval has passed, unless the user is editing on the page.
    EFI_STATUS RefreshOnTick();

protected:
    virtual void DrawContents() = 0;

    size_t StorageWidth() const { return GetValueSize(record_); }
    std::u16string Prompt() const;
    int PromptWidth() const { return labelWidth_ - bounds_.column; }
    int ValueColumn() const { return bounds_.column + labelWidth_; }
    int ValueWidth() const { return bounds_.width - labelWidth_; }

    /// Grey while the control is greyed out.
    uint8_t Tinted(uint8_t foreground, uint8_t background) const;
    uint8_t PromptAttribute() const;
    uint8_t ValueAttribute() const;
    /// Cut in a control of one line, wrapped in a higher one.
    void DrawColumn(int column, int width, std::u16string_view text, uint8_t attribute) const;
    void DrawPrompt() const { DrawColumn(bounds_.column, PromptWidth(), Prompt(), PromptAttribute()); }

    /// Stores a new value and lets the driver of an interactive question check it.
    EFI_STATUS Report(ByteView value) const;
    EFI_STATUS NotifyDriver() const;

    const ControlColors colors_;
    const int labelWidth_ = CurrentTextLayout().labelWidth;

private:
    bool greyed_ = false;
};

/// Writes a value into the variable cache, and notes when it calls for a reset.
void OnValueReported(const ControlRecord& control, ByteView value);

void ShowRangeError();
