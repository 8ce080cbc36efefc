#include "frontend/dialogs/password_panel.h"

#include <algorithm>
#include <array>

#include "engine/boot/security/drive_security.h"
#include "engine/boot/security/passwords.h"
#include "engine/forms/callbacks.h"
#include "engine/forms/options.h"
#include "engine/hii_strings.h"
#include "engine/text/string_helpers.h"
#include "engine/values/control_values.h"
#include "engine/values/variables.h"
#include "frontend/bridge/refresh.h"
#include "frontend/dialogs/confirm_box.h"
#include "frontend/dialogs/dialog_style.h"
#include "frontend/pages/page_manager.h"
#include "frontend/pages/page_template.h"
#include "uefi/vendor/key_action.h"

namespace {

using Style = DialogStyle;
using enum WidgetKind;
enum class Row { Root, Subject, Current };
enum Field : uint32_t { kCurrent, kNew, kConfirmation, kFieldCount };
enum class Outcome { Stored, AskToClear, Invalid, WrongCurrent };

constexpr char16_t kFirstTypable = u' ';
constexpr char16_t kLastTypable = u'~';

PageNode* gPasswordPanel = nullptr;
ControlRecord gQuestion;
bool gOldPasswordSet = false;
std::array<SecretText, kFieldCount> gTyped;

bool IsDriveQuestion() { return gQuestion.variableIndex == VariableIndex::kDriveSecurity; }

SecretBytes StoredValue() {
    SecretBytes value(GetValueSize(gQuestion));
    ReadVariableField(gQuestion.variableIndex, GetStorageOffset(gQuestion), value.View());
    return value;
}

SecretBytes StoredFormOf(const SecretText& text) {
    const size_t width = GetValueSize(gQuestion);
    return IsEncodedPassword(gQuestion) ? EncodePasswordCopy(text.View(), width) : text.ToField(width);
}

bool HasStoredPassword() {
    if (IsDriveQuestion()) return !EFI_ERROR(CheckDrivePasswordEntry(gQuestion, {}, false));
    return IsPasswordControlSet(gQuestion);
}

bool IsCurrentPassword(const SecretText& text) {
    if (IsDriveQuestion()) return !EFI_ERROR(CheckDrivePasswordEntry(gQuestion, text.View(), true));
    return IsStoredPassword(gQuestion, StoredValue().View(), text);
}

// An empty text clears the password.
bool StorePassword(const SecretText& text) {
    SnapshotControlBuffer(&gQuestion, text.ToField(GetValueSize(gQuestion)).View());
    SnapshotControlValue(&gQuestion);
    EFI_STATUS status = ApplyDrivePasswordChange(gQuestion, text.View());
    if (status == EFI_UNSUPPORTED) {
        status = WriteVariableField(gQuestion.variableIndex, GetStorageOffset(gQuestion), StoredFormOf(text).View());
    }
    RefreshDriveSecurityPage();
    if (!EFI_ERROR(status) && gQuestion.IsInteractive()) status = CallDriverCallback(gQuestion, DriverAction::Change);
    SnapshotControlBuffer(nullptr);
    SnapshotControlValue(nullptr);
    // Refused or not, the rows show what is stored now: a drive may have been frozen meanwhile.
    ReevaluatePageRows(gCurrentTabPage);
    return !EFI_ERROR(status);
}

Outcome CommitPasswordFields() {
    // The prompts at POST fold what is typed in the same way.
    if (IsDriveQuestion() || gQuestion.variableIndex == VariableIndex::kEngineVariable) {
        for (SecretText& text : gTyped) UppercasePassword(text.Units());
    }
    const auto& [current, chosen, confirmation] = gTyped;
    if (current.Empty() && gOldPasswordSet) return Outcome::Invalid;
    if (!current.Empty()) {
        if (!IsCurrentPassword(current)) return Outcome::WrongCurrent;
        if (chosen.Empty() && confirmation.Empty() && !IsDriveQuestion()) return Outcome::AskToClear;
    }
    const bool fits = chosen.Size() >= GetMinimum(gQuestion.ifr) && chosen.Size() <= GetMaximum(gQuestion.ifr);
    return fits && chosen == confirmation && StorePassword(chosen) ? Outcome::Stored : Outcome::Invalid;
}

void ReportInvalidPassword() { OpenConfirmBox(Str::Error, Str::InvalidPassword, ConfirmAction::RetryPassword); }

void OnPasswordOk() {
    const Outcome outcome = CommitPasswordFields();
    ClearPasswordFields();
    switch (outcome) {
        case Outcome::Stored: return ShowCurrentPage();
        case Outcome::Invalid: return ReportInvalidPassword();
        case Outcome::AskToClear:
            return OpenConfirmBox(Str::Warning, Str::ClearPasswordQuestion, ConfirmAction::ClearPassword);
        case Outcome::WrongCurrent:
            return OpenConfirmBox(Str::Error, Str::InvalidCurrentPassword, ConfirmAction::RetryPassword);
    }
}

void OnPasswordCancel() {
    ClearPasswordFields();
    ShowCurrentPage();
}

constexpr PageTemplateRow FieldRow(Style style, Field field, NodeId id = {}) {
    return {.id = id,
            .parent = Row::Root,
            .kind = EditBox,
            .style = style,
            .model = ModelCode::PasswordField,
            .number = field};
}

constexpr PageTemplateRow kPasswordPanel[] = {
    {.id = Row::Root,
     .kind = ScrollPage,
     .style = Style::Root,
     .handler = OnPasswordCancel,
     .model = ModelCode::Question},
    {.parent = Row::Root, .kind = StateImage, .style = Style::Dimmer},
    {.parent = Row::Root, .kind = StateImage, .style = Style::Band},
    {.parent = Row::Root, .kind = StateImage, .style = Style::PasswordSign},
    {.parent = Row::Root, .kind = TextItem, .style = Style::PasswordTitle, .text = Str::EnterPassword},
    {.id = Row::Subject, .parent = Row::Root, .kind = TextItem, .style = Style::PasswordSubject},
    {.id = Row::Current,
     .parent = Row::Root,
     .kind = TextItem,
     .style = Style::CurrentLabel,
     .text = Str::EnterCurrentPassword},
    FieldRow(Style::CurrentField, kCurrent, Row::Current),
    {.parent = Row::Root, .kind = TextItem, .style = Style::NewLabel, .text = Str::CreateNewPassword},
    FieldRow(Style::NewField, kNew),
    {.parent = Row::Root, .kind = TextItem, .style = Style::ConfirmLabel, .text = Str::ConfirmNewPassword},
    FieldRow(Style::ConfirmField, kConfirmation),
    {.parent = Row::Root, .kind = Button, .style = Style::PasswordOk, .text = Str::Ok, .handler = OnPasswordOk},
    {.parent = Row::Root,
     .kind = Button,
     .style = Style::PasswordCancel,
     .text = Str::Cancel,
     .handler = OnPasswordCancel},
};

}  // namespace

void OpenPasswordPanel(const ControlRecord& question) {
    gQuestion = question;
    ReopenPasswordPanel();
}

void ReopenPasswordPanel() {
    ClearPasswordFields();
    gOldPasswordSet = HasStoredPassword();
    const auto withoutCurrent = DeleteTemplateRows(kPasswordPanel, Row::Current);
    BuildPage(gPasswordPanel, gOldPasswordSet ? PageTemplate{kPasswordPanel} : withoutCurrent, DialogStyles());
    FindNodeById(gPasswordPanel, Row::Subject)->model.payload.text =
        HiiText(gQuestion.hiiHandle, GetPromptToken(gQuestion.ifr));
    for (const auto& node : gPasswordPanel->children) {
        if (node->model.code == ModelCode::PasswordField) node->model.control = &gQuestion;
    }
    ShowPage(gPasswordPanel);
}

void ClearConfirmedPassword() { StorePassword({}) ? ShowCurrentPage() : ReportInvalidPassword(); }

void TypePasswordChar(const WidgetBinding& field, WidgetEvent& key) {
    SecretText& text = gTyped[field.payload.number];
    if (static_cast<KeyActionCode>(key.code) == KeyActionCode::Backspace) return text.RemoveLast();
    const bool typable = key.character >= kFirstTypable && key.character <= kLastTypable;
    if (typable && text.Size() < GetMaximum(gQuestion.ifr)) return text.Append(key.character);
    key.character = kDroppedCharacter;
}

void ClearPasswordFields() {
    for (SecretText& text : gTyped) text.Clear();
    FreeNodeTree(gPasswordPanel);
}
