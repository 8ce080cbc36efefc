// Entering one text: the editing itself, and the pop-up window around it.
#pragma once

#include <optional>

#include "engine/text/controls/popup.h"
#include "uefi/base/text.h"

/// A text that is edited at its end. No copy of it stays behind in memory.
class TextEntry {
public:
    /// A longer text is cut.
    TextEntry(std::u16string_view text, size_t maximumLength, bool password);

    /// Takes Backspace and characters; a character that it refuses goes to the rejected-key hook.
    void HandleKey(const KeyRecord& key, KeyActionCode code);

    const SecretText& Text() const { return text_; }
    /// Stars for a password.
    std::u16string ShownText() const;
    int MaximumLength() const { return static_cast<int>(maximumLength_); }
    bool IsFull() const { return text_.Size() >= maximumLength_; }

private:
    SecretText text_;
    size_t maximumLength_;
    bool password_;
};

class PopupEditControl : public PopupControl {
public:
    enum class Outcome { Open, Entered, Cancelled };

    PopupEditControl(std::u16string_view title, TextEntry entry);

    EFI_STATUS Draw() override;
    EFI_STATUS HandleAction(Action& action) override;

    /// Runs the pop-up until Enter gives the text or Esc gives nothing.
    std::optional<SecretText> Run();

private:
    void DrawTitle(int row) const override;

    TextEntry entry_;
    Outcome outcome_ = Outcome::Open;
    int textRows_;
    int cursorColumn_ = 0;
    int cursorRow_ = 0;
};
