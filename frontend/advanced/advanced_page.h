// Advanced Mode: the frame around the setup pages, with its header, help line, monitor and footer.
#pragma once

#include <string_view>

#include "frontend/pages/page_node.h"

// Builds gAdvancedPage with its tabs and the rows of the pages that are opened most.
void EnterAdvancedModeTabs();

void ShowHelpLine(std::u16string_view text);
// Has the help line make ahead the glyphs of a text that it is about to show.
void PrepareHelpLine(std::u16string_view text);

// F7: from Advanced Mode to the dashboard, and back.
void OnModeSwitchKey();
