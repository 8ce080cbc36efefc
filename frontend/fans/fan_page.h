// Vento Control: the page on which each fan's mode and manual curve are chosen.
#pragma once

#include "frontend/pages/page_node.h"

extern PageNode* gFanPage;

// The handler of the two "Vento Control" buttons (ModelCode::HoverButton).
void OpenFanTuningPage(WidgetBinding& button, NodeEvent event);

// F6: opens the page while one of the two mode pages is shown.
void OnFanTuningKey();
