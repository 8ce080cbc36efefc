// A message by its string tokens, and the text box that shows it and waits for the answer.
#pragma once

#include "uefi/types.h"
#include "uefi/vendor/post_services.h"

struct MessageRecord {
    EFI_STRING_ID title = 0;  ///< Always of the engine's package; 0 for no title.
    EFI_STRING_ID text = 0;
    EFI_HII_HANDLE handle = nullptr;  ///< The package of the text; null for the engine's own.
};

/// Answers of a box. With caller options the answer is the option's index.
constexpr uint8_t kAnswerNo = 1;  ///< Also what Esc answers on every box.
constexpr uint8_t kNoAnswer = 0xFF;

/// The chosen button.
uint8_t ShowMessageRecord(const MessageRecord& record, MessageBoxType type);
