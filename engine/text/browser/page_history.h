// The way by which the user came to the current page of the browser, for going back.
#pragma once

#include <optional>

#include "uefi/types.h"

/// Coming to a page that is on the way already cuts the way back to it.
EFI_STATUS PushPageHistory(size_t fromPage, size_t toPage);
void DropPageHistory();

/// The page from which this one was entered.
std::optional<uint16_t> FindPageLinkTarget(size_t page);
