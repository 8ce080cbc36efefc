// Puts a computed text where widgets read it by token, whichever language is current when they do.
#pragma once

#include <string_view>

#include "frontend/pages/page_node.h"

// Sets a string in every language that its package holds. The text is cut after 1023 characters.
EFI_STATUS SetHiiStringAllLanguages(EFI_HII_HANDLE handle, uint16_t token, std::u16string_view text);

// The same for a string of our own.
EFI_STATUS SetHiiStringAllLanguages(Str id, std::u16string_view text);

// Gives one node a text of its own, which shows at once. An empty text clears the node.
void ShowNodeText(PageNode& node, std::u16string_view text);
