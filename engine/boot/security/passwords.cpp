#include "engine/boot/security/passwords.h"

#include <algorithm>

#include "engine/boot/post/keyboard.h"
#include "engine/boot/security/password_box.h"
#include "engine/forms/records.h"
#include "engine/hooks.h"
#include "engine/post_services.h"
#include "engine/signals.h"
#include "engine/text/string_helpers.h"
#include "engine/values/control_values.h"
#include "engine/values/firmware_values.h"
#include "uefi/base/format.h"
#include "uefi/base/report.h"
#include "uefi/base/variable.h"

AccessLevel gAccessLevel = AccessLevel::None;

namespace {

constexpr size_t kTries = 3;
constexpr size_t kFieldSize = sizeof EngineVariable::userPassword;
constexpr VariableId kSystemAccess{u"SystemAccess", "E770BB69-BCB4-4D04-9E97-23FF9456FEAC"_guid};
constexpr VariableId kEngineVariableId{EngineVariable::kName, EngineVariable::kGuid};
constexpr uint8_t kUserAccess = 1;  // The value of SystemAccess after a user-level login.

constexpr uint32_t kPasswordPromptCode = 0x03051006;
constexpr uint32_t kInvalidPasswordCode = 0x03051001;

// What the setup extension is told that it asks for.
enum class PromptContext : uint32_t { Boot = 0, Setup = 1 };

std::span<char16_t> UnitsOf(SecretBytes& field) {
    return {reinterpret_cast<char16_t*>(field.View().data()), field.Size() / sizeof(char16_t)};
}

SecretBytes ReadEngineVariableBytes() {
    constexpr uint32_t kIndex = VariableIndex::kEngineVariable;
    if (kIndex < gVariableCache.size() && gVariableCache[kIndex].size() == sizeof(EngineVariable))
        return SecretBytes{gVariableCache[kIndex]};
    return SecretBytes{ReadSetupVariable(kIndex)};
}

// The two fields, read in place: a copy of the record would stay on the stack.
struct StoredPasswords {
    ByteView user;
    ByteView admin;
};

std::optional<StoredPasswords> PasswordsIn(const SecretBytes& value) {
    if (value.Size() != sizeof(EngineVariable)) return std::nullopt;
    return StoredPasswords{value.View().subspan(offsetof(EngineVariable, userPassword), kFieldSize),
                           value.View().subspan(offsetof(EngineVariable, adminPassword), kFieldSize)};
}

QuietBootMode QuietBootModeIn(ByteView variable) {
    return ReadAt<QuietBootMode>(variable, offsetof(EngineVariable, quietBootMode)).value_or(QuietBootMode::Off);
}

bool IsSet(ByteView field) {
    return std::ranges::any_of(field, [](uint8_t byte) { return byte != 0; });
}

AccessLevel LevelOf(const SecretText& typed) {
    const SecretBytes value = ReadEngineVariableBytes();
    const auto stored = PasswordsIn(value);
    if (!stored) return AccessLevel::None;
    SecretBytes plain = typed.ToField(kFieldSize);
    SecretBytes encoded = plain;
    UppercasePassword(UnitsOf(plain));
    CallPasswordEncodeHook(UnitsOf(encoded));

    const auto matches = [&](ByteView field) {
        return SameBytes(field, plain.View()) || SameBytes(field, encoded.View());
    };
    const bool adminSet = IsSet(stored->admin);
    if (matches(stored->admin)) return adminSet ? AccessLevel::Administrator : AccessLevel::None;
    if (!matches(stored->user) || !IsSet(stored->user)) return AccessLevel::None;
    return adminSet ? AccessLevel::User : AccessLevel::Administrator;
}

AccessLevel AskUntilAccepted(PasswordField field, size_t& tries) {
    while (tries > 0) {
        const auto typed = ReadPasswordEntry(field, kPasswordLength);
        if (!typed) continue;
        if (const AccessLevel level = LevelOf(*typed); level != AccessLevel::None) return level;
        --tries;
        ShowInvalidPassword(field, kPasswordLength, Str::InvalidPassword, WaitForEnter{tries > 0});
    }
    return AccessLevel::None;
}

void RequireLogin(PromptContext context) {
    size_t tries = kTries;
    auto* extension = LocateDisplayOverride();
    gAccessLevel = extension ? AccessLevel{extension->PromptPassword(static_cast<uint32_t>(context), &tries, 0)}
                             : PromptPassword(tries);
    // Keys are still read, so that the keyboard's own reset combination works.
    while (gAccessLevel == AccessLevel::None) WaitForConsoleKey();
}

}  // namespace

bool CheckBootPassword() {
    if (gAccessLevel != AccessLevel::None || !GetPasswordState().userSet) return false;
    RequireLogin(PromptContext::Boot);
    return true;
}

void CheckSetupPassword() {
    if (gAccessLevel != AccessLevel::None) return;
    GetPasswordState().adminSet ? RequireLogin(PromptContext::Setup) : SetSystemAccess(AccessLevel::Administrator);
}

AccessLevel PromptPassword(size_t& tries) {
    SignalEngineEvent(kPasswordPromptStartGuid);
    ReportProgressCode(kPasswordPromptCode);
    const PromptScreen screen;
    const PasswordField field =
        DrawPasswordBox(static_cast<uint16_t>(Str::EnterPassword), MessageWidth(Str::InvalidPassword, kPasswordLength));

    const AccessLevel level = AskUntilAccepted(field, tries);
    if (level == AccessLevel::None) {
        SignalEngineEvent(kLoginFailedGuid);
        ReportErrorCode(kInvalidPasswordCode);
        ShowInvalidPassword(field, kPasswordLength, Str::InvalidPassword, WaitForEnter::No);
    } else {
        ClearTextScreen();
        FlushTextScreen();
        SetSystemAccess(level);
        SignalEngineEvent(level == AccessLevel::User ? kUserLoginGuid : kAdminLoginGuid);
    }
    SignalEngineEvent(kPasswordPromptEndGuid);
    return level;
}

void SetSystemAccess(AccessLevel level) {
    gAccessLevel = level;
    if (level == AccessLevel::None) return;
    // The forms take their access from the variable; one that could not be kept grants no more than a user's.
    if (EFI_ERROR(KeepFirmwareValueAs(kSystemAccess, uint8_t{level == AccessLevel::User})))
        HoldFirmwareValue(kSystemAccess, BytesOf(kUserAccess));
}

PasswordState GetPasswordState() {
    const SecretBytes value = ReadEngineVariableBytes();
    const auto stored = PasswordsIn(value);
    return stored ? PasswordState{IsSet(stored->user), IsSet(stored->admin)} : PasswordState{};
}

std::optional<EngineVariable> ReadEngineVariable() {
    const SecretBytes value = ReadEngineVariableBytes();
    return value.Size() == sizeof(EngineVariable) ? ReadAt<EngineVariable>(value.View()) : std::nullopt;
}

QuietBootMode ReadQuietBootMode() { return QuietBootModeIn(ReadEngineVariableBytes().View()); }

bool IsNativeResolutionStored() {
    return QuietBootModeIn(ReadFirmwareValue(kEngineVariableId).value_or(Bytes{})) == QuietBootMode::NativeResolution;
}

void ProtectEngineVariable() {
    uint32_t attributes = 0;
    auto stored = ReadVariable(kEngineVariableId, &attributes);
    if (!stored) return;
    if (attributes & EFI_VARIABLE_RUNTIME_ACCESS) {
        const EFI_STATUS status = WriteFirmwareOnlyVariable(kEngineVariableId, *stored, kFirmwareVariable);
        if (EFI_ERROR(status)) {
            // The passwords must not be lost: the copy goes back as it was, if it went at all, and stays in force for
            // this boot, since reads pass over a copy with runtime access.
            if (!VariableExists(kEngineVariableId)) WriteVariable(kEngineVariableId, attributes, *stored);
            HoldFirmwareValue(kEngineVariableId, *stored);
            ReportDebugText(Format("the passwords could not be moved out of the system's reach (%r)\n", status));
        }
    }
}

SecretBytes EncodePasswordCopy(std::u16string_view text, size_t byteSize) {
    SecretBytes field = SecretText{text}.ToField(byteSize);
    if (!text.empty()) CallPasswordEncodeHook(UnitsOf(field));
    return field;
}

void ForgetCachedPasswords() { ForgetCachedValue(VariableIndex::kEngineVariable); }

PasswordsOutOfReach::PasswordsOutOfReach() {
    constexpr uint32_t kIndex = VariableIndex::kEngineVariable;
    if (HasChangedSinceLoad(kIndex)) {
        const QuietBootMode edited = QuietBootModeIn(CopyCacheEntry(kIndex));
        if (edited != QuietBootModeIn(LoadedValue(kIndex))) unsavedMode_ = edited;
    }
    ForgetCachedPasswords();
}

PasswordsOutOfReach::~PasswordsOutOfReach() {
    if (!unsavedMode_) return;
    constexpr uint32_t kIndex = VariableIndex::kEngineVariable;
    RefreshCacheEntry(kIndex);
    WriteVariableField(kIndex, offsetof(EngineVariable, quietBootMode), BytesOf(*unsavedMode_));
}

bool IsPasswordControlSet(const ControlRecord& control) {
    return ReadVariableNumber(control.variableIndex, GetStorageOffset(control), sizeof(char16_t)).value_or(0) != 0;
}

bool IsStoredPassword(const ControlRecord& control, ByteView stored, const SecretText& typed) {
    const SecretBytes plain = typed.ToField(stored.size());
    if (!IsEncodedPassword(control)) return SameBytes(stored, plain.View());
    return SameBytes(stored, EncodePasswordCopy(typed.View(), stored.size()).View()) || SameBytes(stored, plain.View());
}
