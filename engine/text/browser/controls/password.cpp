#include "engine/text/browser/controls/password.h"

#include "engine/boot/security/drive_security.h"
#include "engine/boot/security/passwords.h"
#include "engine/forms/callbacks.h"
#include "engine/hii_strings.h"
#include "engine/text/controls/popup_edit.h"
#include "engine/text/message_record.h"
#include "engine/text/string_helpers.h"
#include "engine/values/changes.h"
#include "engine/values/control_values.h"

namespace {

// Always false, to end the step that has failed.
bool ShowWrongPassword() {
    ShowMessageRecord({Str::Error, Str::InvalidPassword}, MessageBoxType::Ok);
    return false;
}

bool ConfirmClearing() {
    return ShowMessageRecord({Str::Warning, Str::ClearPasswordQuestion}, MessageBoxType::YesNo) == kAnswerYes;
}

}  // namespace

bool PasswordControl::IsForDrive() const { return record_.variableIndex == VariableIndex::kDriveSecurity; }

bool PasswordControl::HasPassword() const {
    return IsForDrive() ? CheckDrivePasswordEntry(record_, {}, false) == EFI_SUCCESS : IsPasswordControlSet(record_);
}

std::optional<SecretText> PasswordControl::PromptPasswordText(Str prompt) const {
    auto text = PopupEditControl{EngineText(prompt), {{}, GetMaximum(record_.ifr), true}}.Run();
    const bool ignoresCase = IsForDrive() || record_.variableIndex == VariableIndex::kEngineVariable;
    if (text && ignoresCase) UppercasePassword(text->Units());
    return text;
}

SecretBytes PasswordControl::StoredForm(const SecretText& text) const {
    const size_t size = GetMaximum(record_.ifr) * sizeof(char16_t);
    return IsEncodedPassword(record_) ? EncodePasswordCopy(text.View(), size) : text.ToField(size);
}

bool PasswordControl::IsCurrentPassword(const SecretText& text) const {
    if (IsForDrive()) return CheckDrivePasswordEntry(record_, text.View(), true) == EFI_SUCCESS;
    SecretBytes stored{GetMaximum(record_.ifr) * sizeof(char16_t)};
    return !EFI_ERROR(ReadVariableField(record_.variableIndex, GetStorageOffset(record_), stored.View())) &&
           IsStoredPassword(record_, stored.View(), text);
}

bool PasswordControl::AskCurrentPassword() const {
    const auto text = PromptPasswordText(Str::EnterCurrentPassword);
    return text && (IsCurrentPassword(*text) || ShowWrongPassword());
}

std::optional<SecretText> PasswordControl::AskNewPassword() const {
    for (;;) {
        auto text = PromptPasswordText(Str::CreateNewPassword);
        const bool clears = text && text->Empty() && !IsForDrive() && HasPassword();
        if (!clears || ConfirmClearing()) return text;
    }
}

bool PasswordControl::AskConfirmation(const SecretText& password) const {
    if (password.Empty() && !IsForDrive()) return HasPassword() || ShowWrongPassword();
    const auto text = PromptPasswordText(Str::ConfirmNewPassword);
    return text && (*text == password || ShowWrongPassword());
}

void PasswordControl::ReportPassword(const SecretText& password) const {
    SnapshotControlBuffer(&record_, password.ToField(GetMaximum(record_.ifr) * sizeof(char16_t)).View());
    SnapshotControlValue(&record_);
    const EFI_STATUS driveStatus = ApplyDrivePasswordChange(record_, password.View());
    if (driveStatus == EFI_UNSUPPORTED) {
        OnValueReported(record_, StoredForm(password).View());
    } else if (EFI_ERROR(driveStatus)) {
        ShowWrongPassword();
    } else if (record_.NeedsReset()) {
        gResetRequired = true;
    }
    RefreshDriveSecurityPage();
    NotifyDriver();
    SnapshotControlBuffer(nullptr);
}

void PasswordControl::RunPasswordEntry() const {
    if (HasPassword() && !AskCurrentPassword()) return;
    const auto password = AskNewPassword();
    if (!password) return;
    if (!password->Empty() && password->Size() < GetMinimum(record_.ifr)) return ShowRangeError();
    if (AskConfirmation(*password)) ReportPassword(*password);
}

EFI_STATUS PasswordControl::HandleAction(Action& action) {
    if (record_.IsReadOnly() || !IsSelectedBy(action)) return EFI_UNSUPPORTED;
    RunPasswordEntry();
    return EFI_SUCCESS;
}
