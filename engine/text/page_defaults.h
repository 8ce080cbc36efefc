// Fills the default caches from the controls of a page that was added after start-up.
#pragma once

#include "uefi/types.h"

struct PageRecord;

/// Variables with an index above the limit are new, and get their current values from the standard defaults too.
void StorePageDefaults(const PageRecord& page, uint32_t variableIndexLimit);
