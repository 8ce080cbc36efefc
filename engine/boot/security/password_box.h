// The text-mode box in which passwords are typed at POST. The setup extension takes over each step when it is there.
#pragma once

#include <optional>

#include "engine/text/screen.h"
#include "resources/string_ids.h"
#include "uefi/base/text.h"

constexpr uint8_t kPasswordBoxAttribute = EFI_WHITE | EFI_BACKGROUND_BLUE;

// Where the entry field starts.
struct PasswordField {
    int column = 0;
    int row = 0;
};

// Polls the POST keys a last time and drops what was typed ahead. When it goes, the text screen's image (but not
// the console) is as it was.
class PromptScreen {
public:
    PromptScreen();
    ~PromptScreen();

private:
    SavedTextScreen saved_;
};

// `width` is what the field and the messages need. kNoToken leaves out the title.
PasswordField DrawPasswordBox(uint16_t titleToken, int width);

// Nothing after Esc. There is no time-out.
std::optional<SecretText> ReadPasswordEntry(PasswordField field, size_t maximumLength);

enum class WaitForEnter : bool { No, Yes };

// Shows the message in place of the field; after a wait it is erased again.
void ShowInvalidPassword(PasswordField field, int width, Str message, WaitForEnter wait);

// The columns that the message takes, but at least that many.
int MessageWidth(Str message, int least = 0);
