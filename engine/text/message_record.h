// A message by its string tokens, and the text box that shows it and waits for the answer.
#pragma once

#include "resources/string_ids.h"
#include "uefi/types.h"
#include "uefi/vendor/post_services.h"

/// A string by its name in the engine's package, or by a token that was made at run time or by another driver.
struct StringToken {
    constexpr StringToken(EFI_STRING_ID token = 0) : value(token) {}
    constexpr StringToken(Str name) : value(static_cast<EFI_STRING_ID>(name)) {}
    constexpr operator EFI_STRING_ID() const { return value; }

    EFI_STRING_ID value;
};

struct MessageRecord {
    StringToken title{};  ///< Always of the engine's package; 0 for no title.
    StringToken text{};
    EFI_HII_HANDLE handle = nullptr;  ///< The package of the text; null for the engine's own.
};

/// Answers of a box. With caller options the answer is the option's index.
constexpr uint8_t kAnswerNo = 1;  ///< Also what Esc answers on every box.
constexpr uint8_t kNoAnswer = 0xFF;

/// The chosen button.
uint8_t ShowMessageRecord(const MessageRecord& record, MessageBoxType type);
