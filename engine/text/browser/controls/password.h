// A password question of the browser: it asks for the current password, the new one and its confirmation.
#pragma once

#include <optional>

#include "engine/text/browser/controls/simple_controls.h"
#include "resources/string_ids.h"
#include "uefi/base/text.h"

class PasswordControl : public LabelControl {
public:
    using LabelControl::LabelControl;

    EFI_STATUS HandleAction(Action& action) override;

private:
    bool IsForDrive() const;
    bool HasPassword() const;
    /// Nothing when the user cancels.
    std::optional<SecretText> PromptPasswordText(Str prompt) const;
    SecretBytes StoredForm(const SecretText& text) const;
    bool IsCurrentPassword(const SecretText& text) const;

    void RunPasswordEntry() const;
    bool AskCurrentPassword() const;
    std::optional<SecretText> AskNewPassword() const;
    bool AskConfirmation(const SecretText& password) const;
    void ReportPassword(const SecretText& password) const;
};
