// Message boxes that wait for their answer. Each returns true for Ok or Yes, and false for Cancel, No or Escape.
#pragma once

#include <string_view>

#include "resources/string_ids.h"
#include "uefi/vendor/post_services.h"

bool ShowMessageBox(std::u16string_view title, std::u16string_view text, MessageBoxType type);
bool ShowMessageById(Str title, std::u16string_view text, MessageBoxType type);
bool ShowMessageByIds(Str title, Str text, MessageBoxType type);
