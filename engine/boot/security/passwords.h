// The user and administrator passwords, and the access level that they grant for the rest of the boot.
#pragma once

#include <optional>
#include <string_view>

#include "engine/boot/post/post_screen.h"
#include "uefi/base/text.h"

struct ControlRecord;

constexpr size_t kPasswordLength = 20;

// The variable ZIRIZEZozed. A password is stored encoded, or plain in upper case.
#pragma pack(push, 1)
struct EngineVariable {
    static constexpr const char16_t* kName = u"ZIRIZEZozed";
    static constexpr EFI_GUID kGuid = "C811FA38-42C8-4579-A9BB-60E94EDDFB34"_guid;

    uint8_t userPassword[kPasswordLength * sizeof(char16_t)];
    uint8_t adminPassword[kPasswordLength * sizeof(char16_t)];
    QuietBootMode quietBootMode;
};
#pragma pack(pop)
static_assert(sizeof(EngineVariable) == 81);

enum class AccessLevel : uint32_t { None = 0, User = 1, Administrator = 2 };

struct PasswordState {
    bool userSet = false;
    bool adminSet = false;
};

extern AccessLevel gAccessLevel;

// Neither returns after three wrong passwords. The first tells whether it has drawn a prompt.
bool CheckBootPassword();
void CheckSetupPassword();

// Counts `tries` down for every wrong password.
AccessLevel PromptPassword(size_t& tries);

// Older firmware kept the passwords open to the operating system. A copy under those attributes is rewritten without
// runtime access, with the same bytes, so that the passwords stay as they were.
void ProtectEngineVariable();

// Records the level and publishes it in SystemAccess.
void SetSystemAccess(AccessLevel level);

PasswordState GetPasswordState();

// From the value cache when it is there. Nothing when the variable is missing or has the wrong size.
std::optional<EngineVariable> ReadEngineVariable();

QuietBootMode ReadQuietBootMode();

// Goes by storage, whatever setup has edited.
bool IsNativeResolutionStored();

// The stored form of a typed password: `byteSize` bytes, all zero for an empty text.
SecretBytes EncodePasswordCopy(std::u16string_view text, size_t byteSize);

// Before another image starts: it could read the memory that holds the caches, and the passwords are not needed
// until setup or a prompt reads them from storage again.
void ForgetCachedPasswords();

// While it lives, another image runs, and no cache holds the passwords' variable. An unsaved edit of a password goes
// with them, since the image could read it wherever it were kept; one of the quiet-boot mode, which shares the
// variable, is made again when the image returns.
class PasswordsOutOfReach {
public:
    PasswordsOutOfReach();
    ~PasswordsOutOfReach();
    PasswordsOutOfReach(const PasswordsOutOfReach&) = delete;
    PasswordsOutOfReach& operator=(const PasswordsOutOfReach&) = delete;

private:
    std::optional<QuietBootMode> unsavedMode_;
};

bool IsPasswordControlSet(const ControlRecord& control);

// Whether a typed password, already folded as its question folds it, is the one that the question stores in `stored`.
// A question that stores its password encoded also takes the plain form, which older firmware stored; the next
// change stores the encoded one.
bool IsStoredPassword(const ControlRecord& control, ByteView stored, const SecretText& typed);
