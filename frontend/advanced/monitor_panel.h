// The column of live readings at the right of Advanced Mode.
#pragma once

#include "frontend/pages/page_node.h"

void BuildMonitorPanel();

// The panel's tick: reads one value, and redraws the panel after each round.
void RefreshMonitorValue(PageNode& panel);
