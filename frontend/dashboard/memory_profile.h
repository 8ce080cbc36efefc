// The dashboard's selector of the memory modules' overclocking profiles.
#pragma once

#include "frontend/pages/page_node.h"

// Fills the selector and shows the board's current choice, or "Disabled" when the defaults were just loaded.
void RefreshMemoryProfileSelector(bool forceDisabled);

void OnMemoryProfileCommit(WidgetBinding& selector);
